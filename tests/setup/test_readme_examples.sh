#!/usr/bin/env bash
# The README's commands, as a newcomer copies them (every line of its ```sh blocks):
# - kavrelcli's examples run as shown with the built kavrelcli, each in a folder of its
#   own holding what its names stand for (IN and data hold bytes, or Base64 text where
#   the example decodes; producer writes bytes, consumer takes them), and must end with
#   status 0, say nothing on stderr and give back the bytes they were given;
# - a program a build makes runs when it needs no display and is not a benchmark
#   (benchmarks take minutes, windows need a display): the others must be programs the
#   project's CMake files build, and the scripts must be there, executable and readable
#   by bash;
# - only the package's installation is not tried: it installs into this system.
# Also what the README names must be there: the single-option commands in its text
# (`kavrelcli --version`) run, the files it links to exist, its tools/ row names every
# script and job in tools/, and the version in its file names is the project's.
#   tests/setup/test_readme_examples.sh KAVRELCLI KAVRELAPP BUILD
# KAVRELCLI and KAVRELAPP are the built programs, BUILD the build folder that holds them.
set -euo pipefail
usage="usage: test_readme_examples.sh KAVRELCLI KAVRELAPP BUILD"
kavrelcli=$(realpath "${1:?$usage}")
kavrelapp=$(realpath "${2:?$usage}")
build=$(realpath "${3:?$usage}")
here=$(cd "$(dirname "$0")/../.." && pwd)
readme=$here/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
fail() {
    echo "FAILED: $*" >&2
    failed=1
}
tried=0

# Bytes of every value, and some text, for the examples to convert.
sample=$work/sample
{
    for ((i = 0; i < 256; i++)); do printf "\\$(printf %03o "$i")"; done
    printf 'Kavrel converts data to and from Base64.\n'
} >"$sample"
base64 "$sample" >"$work/sample.b64"

# Whether a kavrelcli command line (its words after the name) decodes.
decodes() {
    local word
    for word in "$@"; do
        case "$word" in
        decode | --decode | -d* | -[a-z]*d*) return 0 ;;
        --) return 1 ;;
        esac
    done
    return 1
}

# One kavrelcli example, in a folder of its own.
try_kavrelcli() {
    local line=$1 folder words first
    folder=$(mktemp -d "$work/example.XXXXXX")
    read -ra words <<<"${line%%|*}"
    [ "${words[0]}" = producer ] && read -ra words <<<"$(cut -d'|' -f2 <<<"$line")"
    if decodes "${words[@]:1}"; then
        cp "$work/sample.b64" "$folder/IN"
        cp "$work/sample.b64" "$folder/data.b64"
        first=decode
    else
        cp "$sample" "$folder/IN"
        cp "$sample" "$folder/data"
        first=encode
    fi
    local before
    before=$(ls "$folder")
    if ! (cd "$folder" && PATH="$(dirname "$kavrelcli"):$PATH" SAMPLE=$sample bash -c '
            set -eo pipefail
            producer() { cat "$SAMPLE"; }
            consumer() { cat >.consumed; }
            '"$line") >"$folder.out" 2>"$folder.err" </dev/null; then
        fail "'$line' failed: $(cat "$folder.err")"
        return
    fi
    [ ! -s "$folder.err" ] || fail "'$line' wrote to stderr: $(cat "$folder.err")"
    # What it wrote: the file it made, or else its standard output.
    local made result
    made=$(comm -13 <(echo "$before") <(ls "$folder"))
    if [ -f "$folder/.consumed" ]; then
        result=$folder/.consumed
        first=roundtrip
    elif [ -n "$made" ]; then
        result=$folder/$(head -n 1 <<<"$made")
    elif [[ "$line" == *">"* ]]; then
        # It wrote over an input of its fixture (none of the examples should).
        fail "'$line': no new file to look at"
        return
    else
        result=$folder.out
    fi
    case $first in
    encode)
        tr -d '\r' <"$result" | base64 -d 2>/dev/null | cmp -s - "$sample" ||
            fail "'$line' did not write the Base64 text of its input"
        ;;
    decode | roundtrip)
        cmp -s "$result" "$sample" || fail "'$line' did not give back the bytes"
        ;;
    esac
    tried=$((tried + 1))
}

# A program a build makes: BUILD_FOLDER/DIR/NAME must be an executable of DIR's
# CMakeLists.txt.
built_by_project() {
    local path=$1 dir name
    dir=$(dirname "$path")
    name=$(basename "$path")
    grep -q "add_executable(${name}[ )]" "$here/$dir/CMakeLists.txt" 2>/dev/null
}

while IFS= read -r line; do
    # Comments and the lines that only continue one.
    line=$(sed -e 's/[[:space:]]#.*$//' -e 's/[[:space:]]*$//' <<<"$line")
    [ -n "$line" ] || continue
    read -ra words <<<"$line"
    # Variables set for the command: the command is the first other word.
    command=""
    for word in "${words[@]}"; do
        if [[ ! "$word" =~ ^[A-Z_]+= ]]; then
            command=$word
            break
        fi
    done
    case "$command" in
    kavrelcli | producer)
        try_kavrelcli "$line"
        ;;
    ./build-release/* | ./build/*)
        program=${command#./build-release/}
        program=${program#./build/}
        built_by_project "$program" || fail "'$line': the project builds no $program"
        # A program that draws into a file without a display runs; a benchmark or a
        # window does not.
        if [[ "$line" == QT_QPA_PLATFORM=offscreen* && "$program" != bench/* ]]; then
            folder=$(mktemp -d "$work/example.XXXXXX")
            # Its home is the folder: what Qt keeps there (font caches) stays out of sight.
            if (cd "$folder" && HOME=$folder bash -c "${line/"$command"/"$build/$program"}") \
                >"$folder.out" 2>&1 </dev/null; then
                output=$(ls "$folder")
                [ -n "$output" ] && [ -s "$folder/$output" ] ||
                    fail "'$line' wrote no file"
                tried=$((tried + 1))
            else
                fail "'$line' failed: $(cat "$folder.out")"
            fi
        fi
        ;;
    ./*)
        script=$here/${command#./}
        if [ ! -x "$script" ]; then
            fail "'$line': there is no executable ${command#./}"
        elif ! bash -n "$script"; then
            fail "'$line': ${command#./} is not a script bash can read"
        fi
        ;;
    cmake)
        # Only a target the project has is built.
        if [[ "$line" =~ --target\ ([^ ]+) ]]; then
            target=${BASH_REMATCH[1]}
            grep -rqE --include=CMakeLists.txt "add_(executable|custom_target)\\(${target}[ )]" \
                "$here" ||
                fail "'$line': the project has no target $target"
        else
            fail "'$line': a cmake line the test does not know"
        fi
        ;;
    sudo)
        [[ "$line" == "sudo apt-get install ./build-release/kavrel_"*.deb ]] ||
            fail "'$line': a sudo line the test does not know"
        ;;
    *)
        fail "'$line': a command the test does not know how to try"
        ;;
    esac
done < <(awk '/^```sh$/ { inside = 1; next } /^```/ { inside = 0 } inside' "$readme")
[ "$tried" -gt 0 ] || fail "no example of the README was run"

# A program with one option, in the text: `kavrelcli --version` prints and ends with 0;
# kavrelapp's switches need no display and end with 1 on Linux, which has no firewall list.
mkdir -m 700 "$work/runtime"
while IFS= read -r span; do
    read -r program option <<<"$span"
    status=0
    case "$program" in
    kavrelcli) "$kavrelcli" "$option" >"$work/span.out" 2>&1 || status=$? ;;
    kavrelapp)
        HOME=$work XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen \
            timeout 20 "$kavrelapp" "$option" >"$work/span.out" 2>&1 || status=$?
        ;;
    esac
    if [ "$program" = kavrelcli ]; then
        [ "$status" -eq 0 ] && [ -s "$work/span.out" ] || fail "'$span' ended with status $status"
    else
        [ "$status" -eq 1 ] || fail "'$span' ended with status $status, not 1"
    fi
done < <(grep -o '`kavrel\(cli\|app\) -[-a-z]*`' "$readme" | tr -d '`' | sort -u)

# Files it links to, the screenshot among them.
while IFS= read -r target; do
    [ -e "$here/$target" ] || fail "the README links to $target, which is not there"
done < <(grep -o '](\([^)#:]*\))' "$readme" | sed 's/^](\(.*\))$/\1/')

# Its tools/ row names every script in tools/ (run or sourced), every folder there, and
# every job of install-deps.sh.
row=$(grep '^| `tools/` |' "$readme" || true)
[ -n "$row" ] || fail "the README has no tools/ row"
for entry in "$here"/tools/*.sh "$here"/tools/*/; do
    name=$(basename "$entry")
    [[ "$row" == *"$name"* ]] || fail "the README's tools/ row does not name $name"
done
for job in $(sed -n 's/^    \([a-z]*\)) packages=.*/\1/p' "$here/tools/install-deps.sh"); do
    [[ "$row" =~ install-deps\.sh[^|]*\`$job\` ]] ||
        fail "the README's tools/ row does not name install-deps.sh's $job job"
done

# File names with a version carry the project's.
version=$(sed -n 's/^project(Kavrel VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
while IFS= read -r named; do
    [[ "$named" == *"$version"* ]] || fail "the README names $named, not version $version"
done < <(grep -oE 'kavrel_[0-9][0-9.]*_|Kavrel-[0-9][0-9.]*-windows' "$readme" | sort -u)

[ "$failed" -eq 0 ] && echo "the README's $tried examples run as shown, and what it names is there"
exit "$failed"
