#!/usr/bin/env bash
# Builds everything and runs every test: the release build (scripts/release.sh: its tests,
# the Windows builds under Wine with the stress host, and the three release archives),
# the release tests built with clang, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the threaded tests under ThreadSanitizer and the fuzzers for
# a bounded time. Every build treats warnings as errors.
#
# Builds, tests and fuzzers write their output to logs in the build folders; the console
# shows one line before each step and the output of whatever failed, and ends with one
# summary table: every stage, its result, its counts, every skipped test with its reason,
# and its time. Exits non-zero if any stage failed. VORN_JOBS sets the parallel jobs
# (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/stages.sh
source scripts/lib/packages.sh
vorn_build_root=$(pwd)/build

# Everything the stages need, in one installation.
install_packages "${linux_packages[@]}" "${fuzz_packages[@]}" "${windows_packages[@]}"

script_stage scripts/release.sh build

# The release tests once more, built with clang: the code builds with both compilers and
# gives the same results.
started=$SECONDS
stage="clang release tests"
cmake_build "$stage" $started build/clang -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ && ctest_stage "$stage" $started build/clang || true

started=$SECONDS
stage="ASan + UBSan tests"
cmake_build "$stage" $started build/asan -DCMAKE_BUILD_TYPE=Debug \
  -DVORN_SANITIZE=address,undefined && ctest_stage "$stage" $started build/asan || true

script_stage scripts/tsan.sh build/tsan
script_stage scripts/fuzz.sh build/fuzz
summary_end
