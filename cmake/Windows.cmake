# Windows builds with mingw-w64 (cross builds from Linux: cmake/toolchains/mingw-*.cmake).

# Every binary carries its own C++ runtime, libgcc and winpthreads, so that the library
# and the programs import only system DLLs (KERNEL32.dll, msvcrt.dll).
add_link_options(-static)

# The library's export table: the nine entry points under their plain names.
function(vorn_windows_library target defFile)
  set_target_properties(${target} PROPERTIES PREFIX "")
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # 32-bit stdcall symbols are decorated with their argument bytes (_pcsx@36). The .def
    # file lists the plain export names, the stdcall fix-up binds each name to its
    # decorated symbol, and --kill-at drops the @nn from the names that dllexport adds.
    target_sources(${target} PRIVATE ${defFile})
    target_link_options(${target} PRIVATE -Wl,--kill-at -Wl,--enable-stdcall-fixup)
  endif()
  # 64-bit names carry no decoration: dllexport alone gives the plain names, and the
  # export directory keeps the file's own name (vorndclib64.dll).
endfunction()

# GoogleTest has no mingw build in Debian: build it from the source package that
# libgtest-dev installs. Its targets come with the usual GTest::gtest and GTest::gmock
# aliases, and are built only for the programs that link them.
function(vorn_windows_googletest)
  set(VORN_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  if(NOT EXISTS ${VORN_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest sources not found in ${VORN_GOOGLETEST_SOURCE} "
      "(install libgtest-dev)")
  endif()
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VORN_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest
    EXCLUDE_FROM_ALL SYSTEM)
endfunction()

# Test programs run under Wine when cross-built on Linux: tests/windows/wine-run.sh sets
# up a private, quiet Wine prefix on first use, by default in the build folder;
# scripts/windows.sh gives both Windows builds one prefix.
function(vorn_windows_test_emulator)
  if(CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(VORN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix CACHE PATH
      "The Wine prefix that the tests run in")
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/windows/wine-run.sh
      ${VORN_WINE_PREFIX} PARENT_SCOPE)
  endif()
endfunction()
