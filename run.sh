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
# A tree that belongs to root (cloned as root) is built as root, as without sudo: the user
# could not write its build folder.
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ] && [ "$SUDO_USER" != root ] &&
    [ "$(stat -c %U .)" = "$SUDO_USER" ]; then
    # A build folder an earlier run under sudo left to root goes back to the user.
    # Only a real folder of root's, and without following any link inside it: root must
    # not be led to change the owner of anything else.
    if [ -d build-release ] && [ ! -L build-release ] && [ "$(stat -c %u build-release)" -eq 0 ]; then
        chown -R -P --no-dereference "$SUDO_USER": build-release
    fi
    # sudo clears the session's variables: the display's are passed on where they are
    # set, and the user's own runtime folder is theirs.
    session=()
    for name in DISPLAY WAYLAND_DISPLAY XAUTHORITY; do
        if [ -n "${!name:-}" ]; then
            session+=("$name=${!name}")
        fi
    done
    runtime="/run/user/$(id -u "$SUDO_USER")"
    if [ -d "$runtime" ]; then
        session+=("XDG_RUNTIME_DIR=$runtime")
    fi
    home=$(getent passwd "$SUDO_USER" | cut -d: -f6)
    exec runuser -u "$SUDO_USER" -- env HOME="$home" USER="$SUDO_USER" LOGNAME="$SUDO_USER" \
        "${session[@]}" bash "$self" "$@"
fi
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKAVREL_BUILD_TESTS=OFF -DKAVREL_BUILD_BENCH=OFF >/dev/null
cmake --build build-release --target kavrelapp kavrelcli
exec ./build-release/app/kavrelapp "$@"
