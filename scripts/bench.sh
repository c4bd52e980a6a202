#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them: Google Benchmark's report (the aggregates
# of repeated runs), then one table of the medians and the ratios of the exports to the
# anchors (GSL, Boost.Math, the floor kernels), all taken from the same run. The
# repetitions of all benchmarks are interleaved at random, so that a passing disturbance
# of the machine spreads over all of them instead of skewing one ratio.
# Usage: scripts/bench.sh [BUILD_DIR] [more Google Benchmark flags, e.g. --benchmark_filter=PCSX]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
[ $# -gt 0 ] && shift

scripts/install-deps.sh libbenchmark-dev libgsl-dev libboost-dev

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVORN_BENCH=ON -DVORN_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target vorn_bench

echo "machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores"
"$build/bench/vorn_bench" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
  --benchmark_enable_random_interleaving=true --benchmark_min_time=0.1 "$@"
