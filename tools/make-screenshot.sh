#!/usr/bin/env bash
# Makes docs/screenshot.png, the picture at the top of the README: the real kavrelapp's
# main window and its Encode window, on a desktop of their own as the desktop tests run
# them (Xvfb with openbox, real clicks through xdotool), taken off the X server by the
# tests' window_layout tool. Run it after a change to how the windows look, and commit
# the picture.
#   tools/make-screenshot.sh [build folder with the tests, build by default]
# Builds kavrelapp and window_layout there first (configuring the folder as ./test.sh
# does when it has no build yet). Needs the test packages: tools/install-deps.sh test.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DKAVREL_BUILD_TESTS=ON -DKAVREL_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target kavrelapp window_layout
app=$(realpath "$build/app/kavrelapp")
layout=$(realpath "$build/tests/desktop/window_layout")
mkdir -p docs
out=$(realpath docs)/screenshot.png

work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-screenshot.XXXXXX")
pids=()
# Last started, first ended: the program while its display is still there, so that it
# ends as on a user's desktop and removes what it keeps in the temporary folder.
cleanup() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 30 s for a command to succeed.
wait_for() {
    local tries
    for ((tries = 0; tries < 300; tries++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "make-screenshot: gave up waiting for: $*" >&2
    exit 1
}

# A private X server on a display nobody holds, white behind the windows.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -wr 3>"$work/display" \
    >/dev/null 2>&1 &
pids+=($!)
wait_for test -s "$work/display"
DISPLAY=":$(cat "$work/display")"
export DISPLAY
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

# The program as a user starts it, with a home and runtime folder of this run's own.
mkdir -m 700 "$work/home" "$work/runtime"
HOME=$work/home XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb "$app" >/dev/null 2>&1 &
pids+=($!)

# The window with exactly this title (xdotool takes a pattern: the title's own
# parentheses are escaped).
window() {
    xdotool search --onlyvisible --name "^$(sed 's/[][().*^$+?{}|\\]/\\&/g' <<<"$1")\$" |
        head -n 1
}
# Once openbox has framed it.
framed() { xprop -id "$(window "$1")" _NET_FRAME_EXTENTS | grep -q =; }
# Its frame's place and size on the screen: x y width height.
outer() {
    local id x y w h left right top bottom
    id=$(window "$1")
    read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 }
        /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
        END { print x, y, w, h }')
    IFS=', ' read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | cut -d= -f2)
    echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}

main=Kavrel
encode="Encode (Normal to Base64)"
wait_for framed "$main"
# The main window's Encode button, where its table puts it (twips / 15).
read -r x y _ < <(xwininfo -id "$(window "$main")" | awk '/Absolute upper-left X/ { x = $4 }
    /Absolute upper-left Y/ { y = $4 } END { print x, y }')
xdotool mousemove $((x + 222)) $((y + 144)) sleep 0.1 click 1
wait_for framed "$encode"

# The two windows side by side, the Encode window a little lower and active, with a
# margin of the desktop round them, and the pointer out of the picture. A window is
# moved by its own area: its frame goes round that.
margin=24
extents() { xprop -id "$(window "$1")" _NET_FRAME_EXTENTS | cut -d= -f2 | tr -d ' '; }
IFS=, read -r left _ top _ < <(extents "$main")
xdotool windowmove "$(window "$main")" $((margin + left)) $((margin + top))
read -r mx my mw mh < <(outer "$main")
IFS=, read -r left _ top _ < <(extents "$encode")
xdotool windowmove "$(window "$encode")" $((mx + mw + margin / 2 + left)) $((my + 64 + top))
xdotool windowactivate --sync "$(window "$encode")" mousemove 1279 1023
sleep 1
read -r mx my mw mh < <(outer "$main")
read -r ex ey ew eh < <(outer "$encode")
right=$((mx + mw > ex + ew ? mx + mw : ex + ew))
bottom=$((my + mh > ey + eh ? my + mh : ey + eh))
XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb "$layout" grab "$out" 0 0 \
    $((right + margin)) $((bottom + margin))
echo "$out"
