#!/usr/bin/env bash
# Builds the whole Windows program (kavrelapp.exe, kavrelcli.exe) and its tests against Qt
# for Windows (tools/build-qt-windows.sh, built once per machine) and runs the engine,
# command-line and window tests under Wine, offscreen, in a fresh Wine prefix that is
# removed afterwards.
#   tools/test-windows-program.sh [build folder [cmake options, e.g. -DKAVREL_WERROR=ON]]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-windows-app}
shift || true
qt=$(./tools/build-qt-windows.sh | tail -n 1)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_HOST_PATH=/usr \
    -DKAVREL_BUILD_TESTS=ON -DKAVREL_BUILD_BENCH=OFF "$@" >/dev/null
cmake --build "$build" -j "${KAVREL_JOBS:-$(nproc)}"

prefix=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-wine.XXXXXX")
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$prefix"' EXIT
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
# Wine hands QT_ variables to Windows programs only when spelt WINEQT_. Qt's messages go
# to standard error, as they would in a console.
export WINEQT_QPA_PLATFORM=offscreen WINEQT_FORCE_STDERR_LOGGING=1
# Qt's DLLs and the mingw-w64 runtime, where the tests find them.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthreads=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
export WINEPATH="$qt/bin;$runtime;$pthreads"
wineboot --init >/dev/null 2>&1 || true
# A test that fails is run once more before it counts: under Wine a death test's child
# processes now and then fail to start while the fresh prefix is still settling (seen
# once in test_base64_kernels, which passed on every rerun). A fault of the program
# fails both times.
ctest --test-dir "$build" --output-on-failure --timeout 600 --repeat until-pass:2 \
    -j "${KAVREL_JOBS:-$(nproc)}"
