#!/usr/bin/env bash
# Builds the tests with ThreadSanitizer (the library, which the tests load as the host
# does, included) and runs the threads test under it.
# Usage: scripts/tsan.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/tsan}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZE=thread >/dev/null
cmake --build "$build" -j"$(nproc)" --target vorn_tests
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" \
  "$build/tests/vorn_tests" --gtest_filter='Threads.*'
