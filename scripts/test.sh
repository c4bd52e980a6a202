#!/usr/bin/env bash
# Builds everything and runs every test: the release build, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, the threaded tests under
# ThreadSanitizer, the fuzzers for a bounded time and the Windows builds under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

scripts/install-deps.sh libgtest-dev libgmock-dev clang libclang-rt-14-dev libbenchmark-dev libgsl-dev libboost-dev \
  libxml2-utils librsvg2-bin netpbm

stage() { printf '\n==== %s ====\n' "$*"; }

stage "release build and tests"
bench=OFF; [ -f bench/CMakeLists.txt ] && bench=ON
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_BENCH=$bench >/dev/null
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure -j"$jobs"

stage "tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=address,undefined >/dev/null
cmake --build build/asan -j"$jobs"
ctest --test-dir build/asan --output-on-failure -j"$jobs"

if [ -f scripts/tsan.sh ]; then
  stage "threaded tests under ThreadSanitizer"
  scripts/tsan.sh build/tsan
fi

if [ -f scripts/fuzz.sh ]; then
  stage "fuzzers"
  scripts/fuzz.sh build/fuzz
fi

if [ -f scripts/windows.sh ]; then
  stage "Windows builds under Wine"
  scripts/windows.sh build
fi

stage "all tests passed"
