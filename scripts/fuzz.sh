#!/usr/bin/env bash
# Builds the fuzz targets of the two input-file readers with clang in BUILD_DIR and runs
# each for SECONDS (default 30), seeded from tests/fuzz/corpus/<reader>. New inputs go to
# BUILD_DIR/fuzz-corpus, findings to BUILD_DIR/fuzz-artifacts, each fuzzer's output to
# BUILD_DIR/logs/fuzz_<reader>.log; the console gets the run counts and any crash. A
# crash, a sanitizer report or a hang (one input running over 10 s) fails the run with a
# non-zero status.
#
#   scripts/fuzz.sh BUILD_DIR [SECONDS]
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 BUILD_DIR [SECONDS]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "$1")
seconds=${2:-30}
readers=(parameter_file data_file)
source "$root/scripts/lib/stages.sh"

cmake_build "fuzzers" $SECONDS "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DVORN_FUZZ=ON -DVORN_TESTS=OFF -- --target "${readers[@]/#/fuzz_}" || { summary_end; exit; }

mkdir -p "$build/fuzz-artifacts" "$build/logs"
for reader in "${readers[@]}"; do
  started=$SECONDS
  corpus="$build/fuzz-corpus/$reader"
  log="$build/logs/fuzz_$reader.log"
  mkdir -p "$corpus"
  step "fuzz_$reader for $seconds s (log: $log)"
  status=0
  # The first folder receives the new inputs; the seeds are only read.
  "$build/tests/fuzz/fuzz_$reader" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$reader-" \
    "$corpus" "$root/tests/fuzz/corpus/$reader" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  echo "fuzz_$reader: ${runs:-no} runs, $(ls "$corpus" | wc -l) inputs in its corpus"
  if [ "$status" -ne 0 ]; then
    # The report: from libFuzzer's or the sanitizer's first error line on.
    awk '/^==[0-9]+==|^ERROR: |^SUMMARY: |Test unit written to/ {show = 1} show' "$log" |
      head -n 60 | sed 's/^/  | /'
    echo "  (whole output: $log)"
    record "fuzz_$reader" FAIL "${runs:-0} runs" 1 - $((SECONDS - started))
  else
    record "fuzz_$reader" pass "$runs runs" 0 - $((SECONDS - started))
  fi
done
summary_end
