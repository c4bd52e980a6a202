#!/usr/bin/env bash
# The Windows builds, cross-built on Debian with mingw-w64 and tested under Wine:
#   BUILD_ROOT/win32   vorndclib.dll (32-bit, stdcall), the vorn tool and the tests
#   BUILD_ROOT/win64   vorndclib64.dll (64-bit), the vorn tool and the tests
# Installs the cross compilers and Wine when they are missing (as root), builds the Linux
# stress host for the reference values, builds both Windows targets, runs their tests
# under Wine (every test of the test programs, the export-table and calling-convention
# check and the stress host) and lays out their release folders in BUILD_ROOT/dist.
# Exits non-zero on any failure.
#
#   scripts/windows.sh [BUILD_ROOT]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(realpath -m "${1:-build}")
jobs=$(nproc)
started=$SECONDS

stage() { printf '\n== %s (%d s)\n' "$*" $((SECONDS - started)); }

# The cross compilers (posix threads), 32- and 64-bit Wine, and GoogleTest's sources.
packages=(cmake make g++ libgtest-dev g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  wine wine64 wine32:i386)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || {
      echo "missing packages: ${missing[*]} (run as root to install them)" >&2
      exit 1
    }
    sudo="sudo"
  fi
  stage "installing ${missing[*]}"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

stage "Linux stress host (reference values)"
reference=$build/win-reference
cmake -S "$root" -B "$reference" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_STRESS_HOST=ON \
  >/dev/null
cmake --build "$reference" -j"$jobs" --target vorn_stress_host
"$reference/vorn_stress_host" "$root/tests/windows/stress-data" "$reference/stress-results.txt"

for bits in 32 64; do
  case $bits in
    32) toolchain=mingw-i686 library=vorndclib.dll ;;
    64) toolchain=mingw-x86_64 library=vorndclib64.dll ;;
  esac
  dir=$build/win$bits
  dist=$build/dist/win$bits

  stage "$bits-bit Windows build"
  cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_STRESS_REFERENCE="$reference/stress-results.txt" \
    >/dev/null
  cmake --build "$dir" -j"$jobs"

  stage "$bits-bit Windows tests under Wine"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"

  stage "$bits-bit release folder"
  rm -rf "$dist"
  cmake --install "$dir" --prefix "$dist" --strip >/dev/null
  for file in "$library" vorn.exe README.md examples; do
    [ -e "$dist/$file" ] || { echo "FAIL: $dist/$file is missing" >&2; exit 1; }
  done
  # The installed tool finds the library beside itself.
  catalogue=$(tests/windows/wine-run.sh "$dir/wine-prefix" "$dist/vorn.exe" catalogue) ||
    { echo "FAIL: $dist/vorn.exe catalogue" >&2; exit 1; }
  head -2 <<<"$catalogue"
  ls "$dist"
done

# Let each prefix's Wine server end before the script does.
for bits in 32 64; do
  WINEPREFIX=$build/win$bits/wine-prefix wineserver -w
done
stage "Windows builds passed"
