#!/usr/bin/env bash
# Builds Kavrel in Release and starts it. Installs missing packages first (as root): only
# what building and running need. The build is a folder of its own without tests or
# benchmarks, and warnings do not stop it; ./test.sh builds everything in build/.
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh run
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKAVREL_BUILD_TESTS=OFF -DKAVREL_BUILD_BENCH=OFF >/dev/null
cmake --build build-release --target kavrelapp kavrelcli
exec ./build-release/app/kavrelapp "$@"
