#!/usr/bin/env bash
# Builds Kavrel and runs every test headless: the whole test suite, the Debian package and
# its checks, the tests again under AddressSanitizer and UndefinedBehaviorSanitizer, the
# Windows parts cross-built and run under Wine, the whole Windows program with its tests
# under Wine and its zip and MSI tried there, and each fuzz target for a short, bounded
# time. Installs missing packages first (as root).
set -euo pipefail
cd "$(dirname "$0")"
# The package's archive members take their modes from the umask (see make-package.sh).
umask 022

./tools/install-deps.sh test
export QT_QPA_PLATFORM=offscreen

# Qt for Windows is built once per machine (half an hour on 2 cores by itself): at low
# priority in the background while the Linux program is tested, so that the waits of
# those tests are not idle. In a session of its own, so that a stop takes all of it.
qt_log=$(mktemp)
setsid nice -n 10 ./tools/build-qt-windows.sh >"$qt_log" 2>&1 &
qt_build=$!
trap 'kill -- -"$qt_build" 2>/dev/null || true; rm -f "$qt_log"' EXIT
jobs=$(nproc)
# Every build here treats warnings as errors, so a new warning fails the tests (and CI).
werror=-DKAVREL_WERROR=ON

echo "== build and test (Release)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKAVREL_BUILD_TESTS=ON -DKAVREL_BUILD_BENCH=ON "$werror" >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== the Debian package"
cmake --build build -j "$jobs" --target package
./tools/check-package.sh build
./tools/check-reproducible.sh

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DKAVREL_SANITIZE=address,undefined -DKAVREL_BUILD_BENCH=OFF "$werror" >/dev/null
cmake --build build-sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L engine
# The windows too; without the leak check, since the window system's libraries keep
# memory for the life of the process.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L gui

echo "== Windows parts, cross-built with mingw-w64, under Wine"
./tools/run-windows-tests.sh build-windows "$werror"

echo "== fuzz targets: the small ones ${KAVREL_FUZZ_SECONDS:=30} s each, ${KAVREL_FUZZ_LARGE_CASES:=20} large cases"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DKAVREL_BUILD_TESTS=OFF \
    -DKAVREL_BUILD_BENCH=OFF -DKAVREL_BUILD_FUZZ=ON "$werror" >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_decode fuzz_roundtrip fuzz_large
./fuzz/run-all.sh build-fuzz "$KAVREL_FUZZ_SECONDS" "$KAVREL_FUZZ_LARGE_CASES"

# Last, so that the fuzz targets (one core each) leave the other to Qt's build.
echo "== Kavrel for Windows: the whole program and its tests under Wine, its zip and MSI"
if ! wait "$qt_build"; then
    cat "$qt_log" >&2
    exit 1
fi
cat "$qt_log"
./tools/test-windows-program.sh build-windows-app "$werror"
package=$(./tools/make-windows-package.sh build-windows-app | tail -n 2)
./tools/check-windows-package.sh $package
./tests/desktop/wine/test_wine_session.sh build-windows-app build
