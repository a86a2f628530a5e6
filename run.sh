#!/usr/bin/env bash
# Builds Kavrel in Release and starts it. Installs missing packages first (as root).
set -euo pipefail
cd "$(dirname "$0")"

./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target kavrelapp kavrelcli
exec ./build/app/kavrelapp "$@"
