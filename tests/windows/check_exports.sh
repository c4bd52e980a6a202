#!/bin/bash
# Checks a Windows build of the library with the cross binutils:
#   check_exports.sh OBJDUMP DLL BITS DEF
# - the export table holds exactly the entry points that the module-definition file DEF
#   lists (the four of the protocol and one per method), under their plain names, and the
#   export directory is named like the file;
# - the library imports system DLLs only (the C++ runtime is linked in);
# - 32-bit: every export is stdcall, removing its own arguments (ret $0x24 for each
#   interpolation export, $0x10 for querylibrary, $0xc for libinit, $0x4 for xcreate and
#   xfree), and the library calls the host's error callback as stdcall (it takes the
#   callback as a stdcall pointer and leaves the callback's 16 argument bytes to it).
# Exits 1 on any failure.
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: check_exports.sh OBJDUMP DLL BITS DEF" >&2
  exit 2
fi
objdump=$1
dll=$2
bits=$3
def=$4
# The names under EXPORTS in the module-definition file.
listed=$(awk 't && NF {print $1} $1 == "EXPORTS" {t = 1}' "$def")

failures=0
ok() { echo "ok: $*"; }
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

headers=$("$objdump" -p "$dll")

# Export names, in the order of the name table: "[ ordinal] name" lines.
names=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {t = 1; next}
             t && /^$/ {t = 0}
             t {print $3}' <<<"$headers")
expected=$(sort <<<"$listed" | tr '\n' ' ' | sed 's/ $//')
actual=$(sort <<<"$names" | tr '\n' ' ' | sed 's/ $//')
if [ "$actual" = "$expected" ]; then
  ok "exports: $actual"
else
  fail "exports are '$actual', expected '$expected'"
fi

directoryName=$(awk '$1 == "Name" && NF == 3 {print $3}' <<<"$headers")
if [ "$directoryName" = "$(basename "$dll")" ]; then
  ok "export directory named $directoryName"
else
  fail "export directory named '$directoryName', file is $(basename "$dll")"
fi

# Imports: system DLLs only, no libstdc++, libgcc or winpthread DLL beside the library.
imports=$(awk '/DLL Name:/ {print $3}' <<<"$headers" | sort -u)
for import in $imports; do
  case "${import,,}" in
    kernel32.dll | msvcrt.dll) ok "imports $import" ;;
    *) fail "imports $import" ;;
  esac
done

if [ "$bits" = 32 ]; then
  disassembly=$("$objdump" -d --no-show-raw-insn "$dll")
  imageBase=$(awk '$1 == "ImageBase" {print $2}' <<<"$headers")
  # Export address table: "[ ordinal] +base[ n] RVA Export RVA".
  declare -A rvaOf
  while read -r ordinal rva; do
    rvaOf[$ordinal]=$rva
  done < <(awk '/^Export Address Table -- Ordinal Base/ {t = 1; next}
                t && /^$/ {t = 0}
                t {gsub(/[][]/, " "); print $1, $4}' <<<"$headers")
  declare -A argumentBytes=([querylibrary]=0x10 [libinit]=0xc [xcreate]=0x4 [xfree]=0x4)
  for name in $listed; do
    [ -n "${argumentBytes[$name]+set}" ] || argumentBytes[$name]=0x24
  done
  while read -r ordinal name; do
    [ -n "${argumentBytes[$name]+set}" ] || continue
    address=$(printf '%x' $((0x$imageBase + 0x${rvaOf[$ordinal]})))
    # The returns of the function that starts at the export's address, up to the next
    # symbol.
    returns=$(awk -v start="$address" '
        $0 ~ "^0*" start " <" {t = 1; next}
        t && / <.*>:$/ {exit}
        t && $2 ~ /^ret/ {print $2 ($3 == "" ? "" : " " $3)}' <<<"$disassembly" | sort -u)
    want="ret \$${argumentBytes[$name]}"
    if [ "$returns" = "$want" ]; then
      ok "$name returns with $want"
    else
      fail "$name at 0x$address returns with '${returns//$'\n'/, }', expected '$want'"
    fi
  done < <(awk '/^\[Ordinal\/Name Pointer\] Table/ {t = 1; next}
                t && /^$/ {t = 0}
                t {gsub(/[][]/, " "); print $1, $2}' <<<"$headers")

  # The error callback, int(int, int, const char*, void*): the functions that take it
  # declare it stdcall (so the mangled names carry "U7stdcall"), and none takes it plain.
  symbols=$("$objdump" -t "$dll" | awk '{print $NF}')
  stdcallCallback='PU7stdcallFiiiPKcPvE'
  if grep -q "$stdcallCallback" <<<"$symbols"; then
    ok "the error callback is taken as a stdcall pointer"
  else
    fail "no function takes the error callback as a stdcall pointer"
  fi
  if grep -q 'PFiiiPKcPvE' <<<"$symbols"; then
    fail "a function takes the error callback as a cdecl pointer"
  fi
  # In those functions, a call through a pointer that leaves 16 bytes to the callee is
  # followed by the caller re-reserving them (sub $0x10,%esp); a cdecl call would be
  # followed by the caller removing them (add $0x10,%esp).
  callSites=$(awk -v type="$stdcallCallback" '
      / <.*>:$/ {inside = index($0, type) > 0; previous = ""; next}
      inside && previous ~ /call +\*/ {print $2, $3}
      inside {previous = $0}' <<<"$disassembly")
  if grep -q '^sub \$0x10,%esp$' <<<"$callSites"; then
    ok "the error callback removes its own arguments"
  else
    fail "no call of the error callback leaves its arguments to the callee"
  fi
  if grep -q '^add \$0x10,%esp$' <<<"$callSites"; then
    fail "a call through a pointer is followed by the caller removing 16 argument bytes"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed for $dll"
  exit 1
fi
echo "all checks passed for $dll"
