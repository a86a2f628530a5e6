#!/usr/bin/env bash
# kavrelapp.exe as a Windows user meets it: the program's own folder (the zip's contents)
# under Wine on a private Xvfb display, with Wine drawing the window frames itself as
# Windows does (no X window manager), driven with real key presses and clicks through the
# X server (xdotool). Controls are found where the windows' tables put them.
#   tests/desktop/wine/test_wine_session.sh FOLDER
set -euo pipefail

folder=$(realpath "${1:?usage: test_wine_session.sh FOLDER}")
# Qt's settings as Wine would hand them on (WINEQT_...) are the caller's, not a user's.
while read -r name; do unset "$name"; done < <(compgen -e | grep '^WINEQT_' || true)
work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-winesession.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for ((tries = 0; tries < 100; tries++)); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "test_wine_session: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"
wine wineboot -i >/dev/null 2>&1
# Unmanaged windows: Wine draws caption, borders and close box, and handles their keys.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
wineserver -w

failed=0
fail() {
    echo "FAILED: $*" >&2
    failed=1
}
winpath() { echo "Z:${1//\//\\}"; }

# The X window of kavrelapp's top-level window with this title; empty when there is none.
window() {
    xwininfo -root -tree 2>/dev/null | grep -F "\"$1\": (\"kavrelapp.exe\"" | awk '{print $1}' |
        head -n 1
}
# Waits up to 30 s for a window to appear (or, with "gone", to go).
wait_window() {
    local tries
    for ((tries = 0; tries < 300; tries++)); do
        if [ "${2:-}" = gone ]; then [ -z "$(window "$1")" ] && return 0; else [ -n "$(window "$1")" ] && return 0; fi
        sleep 0.1
    done
    return 1
}
# x y width height of a window's frame on the screen.
frame() {
    xwininfo -id "$(window "$1")" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
# Wine's frame around a fixed-size window: 4 pixels a side, and the caption, 19 high.
readonly border=4 caption=19
# Clicks the middle of a control given as the window's table gives it, in twips.
click_control() {
    local x y w h
    read -r x y w h < <(frame "$1")
    xdotool mousemove $((x + border + ($2 + $4 / 2) / 15)) $((y + border + caption + ($3 + $5 / 2) / 15)) click 1
}
# Clicks a window's caption (which makes it the active window) and its close box.
click_caption() {
    local x y w h
    read -r x y w h < <(frame "$1")
    xdotool mousemove $((x + 60)) $((y + 11)) click 1
    sleep 0.3
}
click_close_box() {
    local x y w h
    read -r x y w h < <(frame "$1")
    xdotool mousemove $((x + w - 14)) $((y + 11)) click 1
}
start() { (cd "$folder" && wine kavrelapp.exe "$@" >/dev/null 2>&1 &); }
running() { pgrep -f 'kavrelapp\.exe' >/dev/null; }

# The main window, its frame as Wine draws it around the table's 521 x 251.
start
wait_window Kavrel || { echo "FAILED: no main window" >&2; exit 1; }
read -r _ _ w h < <(frame Kavrel)
[ "$w x $h" = "529 x 278" ] || fail "the main window's frame is $w x $h, not 529 x 278"

# Alt+F4 leaves it open.
click_caption Kavrel
xdotool key alt+F4
sleep 1
[ -n "$(window Kavrel)" ] || fail "Alt+F4 closed the main window"

# A second start ends at once, showing nothing; the first stays.
if ! timeout 30 wine "$folder/kavrelapp.exe" >/dev/null 2>&1; then
    fail "a second start did not end at once with status 0"
fi
[ "$(xwininfo -root -tree | grep -c '"Kavrel": ("kavrelapp.exe"')" = 1 ] ||
    fail "a second start showed a window"

# Encode a file through the Open and Save dialogs, by keys.
head -c 70000 /dev/urandom >"$work/in.bin"
click_control Kavrel 1935 1935 2790 450 # cmdEncode
wait_window "Encode (Normal to Base64)" || fail "no Encode window"
click_caption "Encode (Normal to Base64)"
xdotool key alt+F4
sleep 1
[ -n "$(window "Encode (Normal to Base64)")" ] || fail "Alt+F4 closed the Encode window"
click_control "Encode (Normal to Base64)" 6660 270 915 240 # cmdBrowse
wait_window "Select File to Encode..." || fail "no Open dialog"
xdotool type --delay 10 "$(winpath "$work/in.bin")"
xdotool key Return
wait_window "Select File to Encode..." gone || fail "the Open dialog stayed"
click_control "Encode (Normal to Base64)" 945 3105 1410 510 # cmdEncode of the window
wait_window "Save Encoded File As..." || fail "no Save dialog"
xdotool key ctrl+a
xdotool type --delay 10 "$(winpath "$work/out.b64")"
xdotool key Return
wait_window "Save Encoded File As..." gone || fail "the Save dialog stayed"
for ((tries = 0; tries < 100; tries++)); do
    [ -s "$work/out.b64" ] && break
    sleep 0.1
done
sleep 0.5
tr -d '\r' <"$work/out.b64" | base64 -d 2>/dev/null | cmp -s - "$work/in.bin" ||
    fail "the encoded file does not decode back to the input"
# The close box closes it; the main window stays.
click_close_box "Encode (Normal to Base64)"
wait_window "Encode (Normal to Base64)" gone || fail "the close box left the Encode window open"
[ -n "$(window Kavrel)" ] || fail "closing the Encode window closed the main window"

# The About window: Alt+F4 leaves it, the close box closes it.
click_control Kavrel 4905 2565 2790 450 # cmdAbout
wait_window "About..." || fail "no About window"
click_caption "About..."
xdotool key alt+F4
sleep 1
[ -n "$(window "About...")" ] || fail "Alt+F4 closed the About window"
click_close_box "About..."
wait_window "About..." gone || fail "the close box left the About window open"

# Shift+Alt+F4 closes the main window, and the program ends.
click_caption Kavrel
xdotool key shift+alt+F4
wait_window Kavrel gone || fail "Shift+Alt+F4 left the main window open"
for ((tries = 0; tries < 100 && $(running && echo 1 || echo 0); tries++)); do sleep 0.1; done
running && fail "the program still runs after its main window closed"

# Killed, it leaves nothing that stops the next start; the close box ends that one.
start
wait_window Kavrel || fail "no main window on a new start"
wine taskkill /f /im kavrelapp.exe >/dev/null 2>&1 || true
wait_window Kavrel gone || fail "taskkill left the main window"
start
wait_window Kavrel || fail "no main window after the last copy was killed"
click_close_box Kavrel
wait_window Kavrel gone || fail "the close box left the main window open"

# The firewall switches end at once with status 0 and show nothing.
for switch in -fadd -frem; do
    timeout 30 wine "$folder/kavrelapp.exe" "$switch" >/dev/null 2>&1 || fail "kavrelapp $switch failed"
    sleep 1
    [ -z "$(window Kavrel)" ] || fail "kavrelapp $switch showed a window"
done

[ "$failed" = 0 ] && echo "-- kavrelapp.exe under Wine: windows, keys, dialogs and starts as on Windows"
exit "$failed"
