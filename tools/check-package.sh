#!/usr/bin/env bash
# Checks the Debian package a build made (./test.sh runs it after building the package):
#   tools/check-package.sh [build folder, build by default]
# Exactly the expected files with their modes, the version of the version block,
# dependencies found from the binaries, a desktop entry and AppStream file that validate,
# dependencies that resolve on this system, manual pages that render, lintian without
# errors or warnings even when pedantic, and programs that run.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
version=$(sed -n 's/^project(Kavrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=$(realpath "$build/kavrel_${version}_$(dpkg --print-architecture).deb")
work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "FAILED: $*" >&2
    failed=1
}

echo "-- $deb"
expected="-rwxr-xr-x root/root ./usr/bin/kavrelapp
-rwxr-xr-x root/root ./usr/bin/kavrelcli
-rw-r--r-- root/root ./usr/share/applications/kavrel.desktop
-rw-r--r-- root/root ./usr/share/doc/kavrel/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/kavrel/copyright
-rw-r--r-- root/root ./usr/share/icons/hicolor/128x128/apps/kavrel.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/16x16/apps/kavrel.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/24x24/apps/kavrel.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/256x256/apps/kavrel.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/32x32/apps/kavrel.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/48x48/apps/kavrel.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/64x64/apps/kavrel.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/scalable/apps/kavrel.svg
-rw-r--r-- root/root ./usr/share/man/man1/kavrelapp.1.gz
-rw-r--r-- root/root ./usr/share/man/man1/kavrelcli.1.gz
-rw-r--r-- root/root ./usr/share/metainfo/example.kavrelworks.kavrel.metainfo.xml"
# Every entry but the folders: mode, owner and name.
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | LC_ALL=C sort -k3,3)
if [ "$actual" != "$expected" ]; then
    fail "the package's files differ from the expected ones:"
    diff <(echo "$expected") <(echo "$actual") >&2 || true
fi

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kavrel ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "version $(field Version), not $version"
# From dpkg-shlibdeps: the program's Qt libraries with their versions.
grep -q 'libqt6widgets6 (>= ' <<<"$(field Depends)" || fail "Depends: $(field Depends)"
grep -q 'fonts-wine' <<<"$(field Recommends)" || fail "Recommends: $(field Recommends)"

dpkg-deb --extract "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/kavrel.desktop" ||
    fail "desktop-file-validate"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/"*.metainfo.xml ||
    fail "appstreamcli validate"
# The AppStream file, desktop entry and icons together, as a software centre reads them.
appstreamcli validate-tree --no-net "$work/root" || fail "appstreamcli validate-tree"
zcat "$work/root/usr/share/doc/kavrel/changelog.gz" | head -1 | grep -q "^kavrel ($version) " ||
    fail "the changelog's first entry is not version $version"

[ "$("$work/root/usr/bin/kavrelcli" --version)" = "kavrelcli $version" ] ||
    fail "kavrelcli --version"
# A switch run needs no display: the stripped program loads its libraries and ends, with
# status 1 here (Linux has no firewall list to remove it from), not a loader's 127.
mkdir -m 700 "$work/run"
status=0
XDG_RUNTIME_DIR="$work/run" "$work/root/usr/bin/kavrelapp" -frem || status=$?
[ "$status" -le 1 ] || fail "kavrelapp -frem ended with status $status"

apt-get install --simulate "$deb" >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log" >&2
    fail "apt-get cannot install the package's dependencies"
}

# The manual pages render without a warning.
for page in kavrelapp kavrelcli; do
    rendered=$(MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$rendered" ] || fail "man page of $page: $rendered"
    MANWIDTH=80 man -l "$work/root/usr/share/man/man1/$page.1.gz" 2>/dev/null >"$work/$page.txt" ||
        fail "man page of $page does not render"
    grep -q "^NAME" "$work/$page.txt" || fail "man page of $page shows no NAME"
    grep -q "^SEE ALSO" "$work/$page.txt" || fail "man page of $page shows no SEE ALSO"
done
# kavrelcli's page, made by help2man, has what its --help cannot give: who wrote it and
# where to report a fault (cli/kavrelcli.h2m.in).
for section in AUTHOR "REPORTING BUGS"; do
    grep -q "^$section" "$work/kavrelcli.txt" || fail "man page of kavrelcli shows no $section"
done
sed -n '/^REPORTING BUGS/,/^SEE ALSO/p' "$work/kavrelcli.txt" | tr -s ' \n' '  ' |
    grep -q -- "kavrelcli --version" ||
    fail "man page of kavrelcli does not ask for kavrelcli --version with a fault report"

# Lintian, pedantic: errors and warnings fail, and so do the informational tags of what
# this package must have (hardening, manual pages, desktop entry keywords).
status=0
lintian -EvIL +pedantic "$deb" >"$work/lintian.log" 2>/dev/null || status=$?
cat "$work/lintian.log"
# 1 is lintian's "found tags"; above that it did not run through.
[ "$status" -le 1 ] || fail "lintian did not run (status $status)"
grep -E '^[EW]: ' "$work/lintian.log" >/dev/null && fail "lintian found errors or warnings"
grep -E '^[IPX]: kavrel[^:]*: (hardening-|no-manual-page|desktop-entry-lacks-|icon-|missing-)' \
    "$work/lintian.log" && fail "lintian: the package lacks what it must have"

[ "$failed" -eq 0 ] && echo "-- the package is as expected"
exit "$failed"
