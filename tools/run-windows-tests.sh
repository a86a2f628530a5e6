#!/usr/bin/env bash
# Cross-builds the Windows backends and start-up parts (plain C++) and kavrelapp's resource
# script with mingw-w64 and runs their tests under Wine, headless, in a fresh Wine prefix
# that is removed afterwards.
#   tools/run-windows-tests.sh [build folder [cmake options, e.g. -DKAVREL_WERROR=ON]]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-windows}
shift || true
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DKAVREL_WINDOWS_BACKENDS=ON "$@" >/dev/null
cmake --build "$build" -j "${KAVREL_JOBS:-$(nproc)}"

prefix=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-wine.XXXXXX")
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$prefix"' EXIT
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
wineboot --init >/dev/null 2>&1 || true
ctest --test-dir "$build" --output-on-failure --timeout 300
