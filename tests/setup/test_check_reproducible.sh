#!/usr/bin/env bash
# How tools/check-reproducible.sh compares two packages (--compare), on small packages
# made here with dpkg-deb: the same package passes in silence; two that differ fail and
# name the first difference: the file inside the package and the byte (in a program, the
# section too), not the list of checksums that differs with it; a file in one package
# only; or, where every file is the same, the archive's entries.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() {
    echo "FAILED: $*" >&2
    failed=1
}

# A program that prints a text, stripped as a package's are, and without a build id,
# which would differ before the text does.
program() {
    printf 'int puts(const char *);\nint main(void) { return puts("%s"); }\n' "$2" >"$work/sample.c"
    cc -O0 -s -Wl,--build-id=none -o "$1/usr/bin/sample" "$work/sample.c"
}
# A package tree: a control file, a text, a program and their checksums.
tree() {
    local root=$work/$1
    mkdir -p "$root/DEBIAN" "$root/usr/bin" "$root/usr/share/doc/sample"
    printf '%s\n' 'Package: sample' 'Version: 1' 'Architecture: all' \
        'Maintainer: Nobody <nobody@example.org>' 'Description: a sample' >"$root/DEBIAN/control"
    printf 'one\ntwo\nthree\n' >"$root/usr/share/doc/sample/readme"
    program "$root" ABCDEFGH
}
checksums() { (cd "$work/$1" && find usr -type f -exec md5sum {} + | sort -k2 >DEBIAN/md5sums); }
package() {
    checksums "$1"
    SOURCE_DATE_EPOCH=${2:-1700000000} dpkg-deb --root-owner-group -Zxz --build "$work/$1" \
        "$work/$1.deb" >/dev/null
}
compare() { "$here/tools/check-reproducible.sh" --compare "$work/$1.deb" "$work/$2.deb"; }

tree a
package a
# Case: what to change in the second package | what the message must say.
cases=(
    "same|"
    "text|first difference: usr/share/doc/sample/readme, byte 5"
    "program|first difference: usr/bin/sample, byte [0-9]* (section .rodata)"
    "only-one|first difference: Only in second.*/usr/share/doc/sample: extra"
    "shorter|first difference: usr/share/doc/sample/readme, cmp: EOF on"
    "entries|first difference: the archive's entries, not the files in them"
)
for entry in "${cases[@]}"; do
    case=${entry%%|*}
    expected=${entry#*|}
    rm -rf "$work/second" "$work/second.deb"
    cp -a "$work/a" "$work/second"
    case $case in
    same) ;;
    text) printf 'one\nTwo\nthree\n' >"$work/second/usr/share/doc/sample/readme" ;;
    program) program "$work/second" ABCDEFGX ;;
    only-one) echo extra >"$work/second/usr/share/doc/sample/extra" ;;
    shorter) printf 'one\ntwo\n' >"$work/second/usr/share/doc/sample/readme" ;;
    # The same files, written at another time: only the archive's entries differ.
    entries) touch -d '2001-02-03 04:05:06 UTC' "$work/second/usr/share/doc/sample/readme" ;;
    esac
    package second
    status=0
    compare a second >"$work/out" 2>&1 || status=$?
    if [ "$case" = same ]; then
        [ "$status" -eq 0 ] || fail "the same package twice: status $status: $(cat "$work/out")"
        [ ! -s "$work/out" ] || fail "the same package twice: $(cat "$work/out")"
        continue
    fi
    [ "$status" -eq 1 ] || fail "$case: status $status, not 1"
    grep -q '^FAILED: two builds of the same source give different packages' "$work/out" ||
        fail "$case: not reported as different: $(cat "$work/out")"
    grep -q "^$expected" "$work/out" || fail "$case: expected '$expected', got: $(cat "$work/out")"
    grep -q 'md5sums' "$work/out" && fail "$case: named the checksums: $(cat "$work/out")"
done

[ "$failed" -eq 0 ] && echo "check-reproducible.sh names the first difference between two packages"
exit "$failed"
