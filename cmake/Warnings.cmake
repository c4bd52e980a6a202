# Warnings are errors where the compilers are the ones the project is tested with: the
# test command (scripts/test.sh) and CI turn VORN_WERROR on. It is off by default so that
# a build with a newer compiler, which may warn about more, still succeeds.
option(VORN_WERROR "Treat compiler warnings as errors" OFF)

function(vorn_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(VORN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12 at -O3 reports std::string and std::vector internals as overlapping or out of
  # bounds (false positives fixed in later releases); they would make Release builds fail.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-array-bounds
      -Wno-stringop-overflow)
  endif()
endfunction()

# Every multiplication and addition rounds on its own, as the step-by-step evaluations that
# the fast paths must equal bit for bit: no fused multiply-add, whatever the target offers.
# For every target that compiles an evaluation, the inline ones of methods/ included.
function(vorn_exact_arithmetic target)
  target_compile_options(${target} PRIVATE -ffp-contract=off)
endfunction()
