#!/bin/bash
# Runs the stress host and checks what it leaves:
#   run_stress.sh RESULTS REFERENCE COMMAND... DATA_DIR
# COMMAND is the stress host (with the program that runs it, e.g. Wine); it writes
# RESULTS, which must equal REFERENCE byte for byte (an empty REFERENCE skips this).
# The host keeps its standard output in text mode, as a Windows host does: the library's
# banner must still reach it as the exact bytes of one line ended by CR LF.
set -euo pipefail
results=$1
reference=$2
shift 2
data=${!#}
command=("${@:1:$#-1}")

output=$results.stdout
status=0
"${command[@]}" "$data" "$results" >"$output" || status=$?
cat "$output"
if [ "$status" -ne 0 ]; then
  echo "FAIL: the stress host ended with status $status"
  exit 1
fi

banner=$'[VORN] Coldstarting Vorn Extrinsic Functions Package...\r\n'
if [ "$(head -c ${#banner} "$output" | od -An -c)" = "$(printf '%s' "$banner" | od -An -c)" ]; then
  echo "ok: the banner ends with CR LF"
else
  echo "FAIL: the banner is not the line ended by CR LF:"
  head -1 "$output" | od -c
  exit 1
fi

if [ -z "$reference" ]; then
  echo "no reference results given: values not compared"
  exit 0
fi
if ! diff -u "$reference" "$results"; then
  echo "FAIL: the results differ from $reference"
  exit 1
fi
echo "ok: $(wc -l <"$results") result lines match $reference"
