#!/usr/bin/env bash
# Builds the Debian package twice from copies of this source tree without git history,
# made to differ as two clones do: in folders of different paths, with different file
# times (one copy's files all dated long ago, the other's as unpacked now) and at two
# times on the clock. The two packages must be the same byte for byte: dates come from
# SOURCE_DATE_EPOCH or the version's date kept in the tree, never from the clock or a
# file's time. When they differ, the first difference is named: the file inside the
# package and the byte where it starts.
#   tools/check-reproducible.sh
#   tools/check-reproducible.sh --compare FIRST.deb SECOND.deb   only the comparison
set -euo pipefail

# Succeeds when the two packages are the same byte for byte; otherwise names the first
# file inside them that differs (diff walks both trees in name order) and the byte where
# it starts, in a program also the section that byte lies in. The list of checksums is
# named only when nothing else differs: it differs whenever a file does.
same_packages() {
    local first=$1 second=$2 unpacked differences difference a b compared byte where
    local section name offset size
    cmp "$first" "$second" && return 0
    echo "FAILED: two builds of the same source give different packages" >&2
    unpacked=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-compare.XXXXXX")
    dpkg-deb -R "$first" "$unpacked/first"
    dpkg-deb -R "$second" "$unpacked/second"
    differences=$(diff -rq "$unpacked/first" "$unpacked/second" 2>&1) || true
    difference=$(awk '!/\/DEBIAN\/md5sums / { print; exit }' <<<"$differences")
    [ -n "$difference" ] || difference=$(head -n 1 <<<"$differences")
    case "$difference" in
    "Files "*" differ")
        a=${difference#Files }
        a=${a%% and *}
        b=${difference#* and }
        b=${b% differ}
        compared=$(cmp "$a" "$b" 2>&1) || true
        byte=$(sed -n 's/^.*differ: byte \([0-9]*\).*/\1/p' <<<"$compared")
        if [ -z "$byte" ]; then
            # One is the other's beginning: cmp says where the shorter one ends.
            where=${compared//"$unpacked/"/}
        elif [ "$(head -c 4 "$a" | od -An -tx1 | tr -d ' ')" = 7f454c46 ]; then
            section=""
            while read -r name _ _ offset size _; do
                if ((0x$offset <= byte - 1 && byte - 1 < 0x$offset + 0x$size)); then
                    section=$name
                    break
                fi
            done < <(readelf -SW "$a" | sed -n 's/^ *\[ *[0-9]*\] //p')
            where="byte $byte (section ${section:-outside any section})"
        else
            where="byte $byte"
        fi
        echo "first difference: ${a#"$unpacked/first/"}, $where" >&2
        # A text (the control file, a script) shows its differing lines too.
        if grep -Iq . "$a"; then
            diff "$a" "$b" >&2 || true
        fi
        ;;
    "")
        # The same files: then the archives' own entries differ (times, owners, modes).
        echo "first difference: the archive's entries, not the files in them:" >&2
        diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") >&2 || true
        ;;
    *)
        echo "first difference: ${difference//"$unpacked/"/}" >&2
        ;;
    esac
    rm -rf "$unpacked"
    return 1
}

if [ "${1:-}" = --compare ]; then
    usage="usage: $0 --compare FIRST.deb SECOND.deb"
    same_packages "${2:?$usage}" "${3:?$usage}"
    exit
fi

cd "$(dirname "$0")/.."
# The archive members take their modes from the umask, as in make-package.sh.
umask 022

work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Paths of different lengths, so that a path kept in a binary also moves what follows it.
# Both copies are taken before either is built, so that they hold the same source.
copies=("$work/one/kavrel" "$work/second-copy/of/the/source/kavrel")
mkdir -p "${copies[@]}"
tar -c --exclude=./.git --exclude='./build*' . >"$work/source.tar"
tar -x -C "${copies[0]}" <"$work/source.tar"
# Every file of the first copy dated years back, as after an old checkout; the second
# copy's files take the time they are written, as a fresh clone's.
find "${copies[0]}" -exec touch -h -d '2001-02-03 04:05:06 UTC' {} +
tar -x -m -C "${copies[1]}" <"$work/source.tar"
for copy in "${copies[@]}"; do
    if ! (
        cd "$copy"
        unset SOURCE_DATE_EPOCH
        cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DKAVREL_BUILD_TESTS=OFF -DKAVREL_BUILD_BENCH=OFF
        cmake --build build --target package
    ) >"$copy.log" 2>&1; then
        cat "$copy.log" >&2
        exit 1
    fi
    sleep 1 # the second build at another second on the clock
done
first=$(ls "${copies[0]}"/build/kavrel_*.deb)
second=$(ls "${copies[1]}"/build/kavrel_*.deb)
if same_packages "$first" "$second"; then
    echo "-- two builds of the same source give the same package: $(basename "$first")"
else
    exit 1
fi
