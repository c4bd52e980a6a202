#!/bin/bash
# Runs the stress host and compares its results with a reference file:
#   run_stress.sh RESULTS REFERENCE COMMAND... DATA_DIR
# COMMAND is the stress host (with the program that runs it, e.g. Wine); it writes
# RESULTS. An empty REFERENCE skips the comparison.
set -euo pipefail
results=$1
reference=$2
shift 2
data=${!#}
command=("${@:1:$#-1}")

"${command[@]}" "$data" "$results"
if [ -z "$reference" ]; then
  echo "no reference results given: values not compared"
  exit 0
fi
if ! diff -u "$reference" "$results"; then
  echo "FAIL: the results differ from $reference"
  exit 1
fi
echo "ok: $(wc -l <"$results") result lines match $reference"
