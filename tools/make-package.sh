#!/usr/bin/env bash
# Builds the Debian package of Kavrel, kavrel_<version>_<architecture>.deb, and prints
# where it is. It uses the Release build ./run.sh makes (build-release/: no tests, no
# benchmarks) unless given another folder:
#   tools/make-package.sh [build folder]
# Installs missing packages first (as root). Under sudo only that installation runs as
# root: the build runs as the user who called sudo, as ./run.sh's does, so that the
# build folder and the package stay theirs. Then install it with
#   sudo apt-get install ./build-release/kavrel_*.deb
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."

build=${1:-build-release}
# cpack gives the archive's members the modes the umask leaves: Debian's own, whoever
# builds, so that the same source gives the same package.
umask 022
./tools/install-deps.sh package
source tools/sudo-user.sh
build_as_sudo_user "$build" "$self" "$@"
# The same configuration as ./run.sh's, so that after it only the package's own parts are
# built.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKAVREL_BUILD_TESTS=OFF -DKAVREL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target package
version=$(sed -n 's/^project(Kavrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
ls "$build/kavrel_${version}_$(dpkg --print-architecture).deb"
