#!/usr/bin/env bash
# Builds the Debian package twice from copies of this source tree without git history,
# in two folders and at two times, and checks that the two packages are the same byte
# for byte: dates come from SOURCE_DATE_EPOCH or the version's date kept in the tree,
# never from the clock.
#   tools/check-reproducible.sh
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
for copy in first second; do
    mkdir -p "$work/$copy/kavrel"
    tar -c --exclude=./.git --exclude='./build*' . | tar -x -C "$work/$copy/kavrel"
    if ! (
        cd "$work/$copy/kavrel"
        unset SOURCE_DATE_EPOCH
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DKAVREL_BUILD_TESTS=OFF -DKAVREL_BUILD_BENCH=OFF
        cmake --build build --target package
    ) >"$work/$copy.log" 2>&1; then
        cat "$work/$copy.log" >&2
        exit 1
    fi
    sleep 1  # the second build a different second on the clock
done
first=$(ls "$work"/first/kavrel/build/kavrel_*.deb)
second=$(ls "$work"/second/kavrel/build/kavrel_*.deb)
if ! cmp "$first" "$second"; then
    echo "FAILED: two builds of the same source give different packages" >&2
    for deb in "$first" "$second"; do
        mkdir "$deb.x"
        dpkg-deb -R "$deb" "$deb.x"
    done
    diff -r "$first.x" "$second.x" >&2 || true
    exit 1
fi
echo "-- two builds of the same source give the same package: $(basename "$first")"
