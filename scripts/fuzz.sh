#!/usr/bin/env bash
# Builds the fuzz targets of the two input-file readers with clang in BUILD_DIR and runs
# each for SECONDS (default 30), seeded from tests/fuzz/corpus/<reader>. New inputs go to
# BUILD_DIR/fuzz-corpus, findings to BUILD_DIR/fuzz-artifacts. A crash, a sanitizer
# report or a hang (one input running over 10 s) fails the run with a non-zero status.
#
#   scripts/fuzz.sh BUILD_DIR [SECONDS]
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 BUILD_DIR [SECONDS]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-30}
readers=(parameter_file data_file)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DVORN_FUZZ=ON -DVORN_TESTS=OFF
cmake --build "$build" -j6 --target "${readers[@]/#/fuzz_}"

mkdir -p "$build/fuzz-artifacts"
for reader in "${readers[@]}"; do
  corpus="$build/fuzz-corpus/$reader"
  mkdir -p "$corpus"
  echo "== fuzz_$reader for $seconds s"
  # The first folder receives the new inputs; the seeds are only read.
  "$build/tests/fuzz/fuzz_$reader" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$reader-" \
    "$corpus" "$root/tests/fuzz/corpus/$reader"
done
echo "== no findings"
