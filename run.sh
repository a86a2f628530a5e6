#!/usr/bin/env bash
# Builds Kavrel in Release and starts it. Installs missing packages first (as root): only
# what building and running need. The build is a folder of its own without tests or
# benchmarks, and warnings do not stop it; ./test.sh builds everything in build/.
# Under sudo only the installation runs as root: building and starting happen as the
# user who called sudo, in a tree of theirs, so that the build folder stays theirs.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")"

./tools/install-deps.sh run
# Under sudo, the build and the program are the user's (tools/sudo-user.sh).
source tools/sudo-user.sh
build_as_sudo_user build-release "$self" "$@"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKAVREL_BUILD_TESTS=OFF -DKAVREL_BUILD_BENCH=OFF >/dev/null
cmake --build build-release --target kavrelapp kavrelcli
exec ./build-release/app/kavrelapp "$@"
