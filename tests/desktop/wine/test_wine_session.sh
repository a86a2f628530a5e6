#!/usr/bin/env bash
# kavrelapp.exe as a Windows user meets it: the program's own folder (the zip's contents)
# under Wine on a private Xvfb display, with Wine drawing the window frames itself as
# Windows does (no X window manager), driven with real key presses and clicks through the
# X server (xdotool). Controls are found where the windows' tables put them. The main,
# Encode and About windows are compared with the Linux program's on the same X server:
# each control in the same place, within a pixel.
#   tests/desktop/wine/test_wine_session.sh WINDOWS_BUILD LINUX_BUILD
# WINDOWS_BUILD holds the packed folder (package/Kavrel-*-windows-x64, from
# tools/make-windows-package.sh) and the tests; LINUX_BUILD the Linux program and its tests.
set -euo pipefail

usage="usage: test_wine_session.sh WINDOWS_BUILD LINUX_BUILD"
windows_build=$(realpath "${1:?$usage}")
linux_build=$(realpath "${2:?$usage}")
folder=$(find "$windows_build/package" -maxdepth 1 -name 'Kavrel-*-windows-x64' | head -n 1)
[ -n "$folder" ] || { echo "test_wine_session: no packed folder in $windows_build" >&2; exit 1; }
layout=$linux_build/tests/desktop/window_layout
window_class=$windows_build/tests/window_class.exe
work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-winesession.XXXXXX")
source "$(dirname "$0")/wine-display.sh"
wine_display_start unmanaged
shots=$work/shots
mkdir "$shots"

# A picture of a window's client area, with the pointer away from its buttons.
shoot() {
    local x y w h
    xdotool mousemove 0 0
    sleep 0.7
    read -r x y w h < <(client "$1")
    QT_QPA_PLATFORM=xcb "$layout" grab "$shots/$2.png" "$x" "$y" "$w" "$h" 2>/dev/null ||
        fail "no picture of the $1 window"
}

# Each window's controls with edges (buttons, boxes) and labels, in twips as the tables
# give them; a label is found by its ink.
readonly main_controls=(box:cmdEncode:1935:1935:2790:450 box:cmdDecode:4905:1935:2790:450
    box:cmdHelp:1935:2565:2790:450 box:cmdAbout:4905:2565:2790:450
    box:cmdUpdate:1935:3195:2790:450 box:cmdExit:4905:3195:2790:450)
readonly encode_controls=(box:txtFile:945:270:5550:240 box:txtUrl:945:720:5550:240
    box:txtText:945:1170:5550:1410 box:cmdBrowse:6660:270:915:240
    box:cmdUrlPaste:6660:720:915:240 box:cmdTextPaste:6660:1170:915:1410
    box:cmdEncode:945:3105:1410:510 box:cmdCopy:2520:3105:1680:510
    box:cmdView:4365:3105:2130:510 box:cmdClose:6750:3105:915:510
    text:lblMisc0:195:315:240:195:424242 text:lblMisc1:195:765:195:195:424242
    text:lblMisc2:195:1215:330:195:424242 text:lblStatus:945:2655:5550:240:424242)
readonly about_controls=(text:lblCopyright:135:2880:660:195:000000
    text:lblWeb:135:3195:630:195:000000 text:lblUrl:855:3195:2100:195:424242
    text:lblMail:135:3465:525:195:000000 text:lblEmail:855:3465:1800:195:424242
    text:lblDevelopment:5085:1980:2250:195:ffffff text:lblUrlDev0:5085:2385:2100:195:424242
    text:lblUrlDev4:5085:3465:2200:195:424242)
same_layout() {
    "$layout" compare "$shots/$1-linux.png" "$shots/$1-wine.png" "${@:2}" >"$work/$1-layout" ||
        { cat "$work/$1-layout" >&2; fail "the $1 window under Wine is not laid out as on Linux"; }
}

# The Linux program's windows, as the layout to match.
app_class=kavrelapp
QT_QPA_PLATFORM=xcb "$linux_build/app/kavrelapp" >/dev/null 2>&1 &
linux_app=$!
wait_window Kavrel || { echo "FAILED: the Linux program shows no main window" >&2; exit 1; }
shoot Kavrel main-linux
click_control Kavrel 1935 1935 2790 450 # cmdEncode
wait_window "Encode (Normal to Base64)" || fail "no Encode window on Linux"
shoot "Encode (Normal to Base64)" encode-linux
click_control "Encode (Normal to Base64)" 6750 3105 915 510 # cmdClose
wait_window "Encode (Normal to Base64)" gone || fail "Close left the Encode window open on Linux"
click_control Kavrel 4905 2565 2790 450 # cmdAbout
wait_window "About..." || fail "no About window on Linux"
shoot "About..." about-linux
kill "$linux_app"
wait "$linux_app" 2>/dev/null || true
app_class=kavrelapp.exe

# A dialog of the system's own class, in the middle of the screen (1280 x 1024).
system_dialog_centred() {
    local class left top right bottom
    read -r class left top right bottom _ < <(wine "$window_class" "$1" 2>/dev/null | tr -d '\r') ||
        { fail "Windows knows no window \"$1\""; return; }
    [ "$class" = "#32770" ] || fail "\"$1\" is a $class window, not the system's dialog"
    local x=$(((1280 - (right - left)) / 2)) y=$(((1024 - (bottom - top)) / 2))
    [ $((left - x)) -ge -1 ] && [ $((left - x)) -le 1 ] && [ $((top - y)) -ge -1 ] &&
        [ $((top - y)) -le 1 ] || fail "\"$1\" is at $left, $top, not in the middle of the screen"
}

start() { (cd "$folder" && wine kavrelapp.exe "$@" >/dev/null 2>&1 &); }
running() { pgrep -f 'kavrelapp\.exe' >/dev/null; }

# The main window, its frame as Wine draws it around the table's 521 x 251.
start
wait_window Kavrel || { echo "FAILED: no main window" >&2; exit 1; }
read -r _ _ w h < <(frame Kavrel)
[ "$w x $h" = "529 x 278" ] || fail "the main window's frame is $w x $h, not 529 x 278"
shoot Kavrel main-wine
same_layout main "${main_controls[@]}"
# The machine description that WMI gave: four lines (system, processor, graphics, memory),
# none of them empty.
mapfile -t widths < <("$layout" lines "$shots/main-wine.png" 9 43 330 56 424242)
[ "${#widths[@]}" = 4 ] && [ "$(printf '%s\n' "${widths[@]}" | sort -n | head -n 1)" -gt 30 ] ||
    fail "the machine description is not four lines of text (widths: ${widths[*]})"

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
shoot "Encode (Normal to Base64)" encode-wine
same_layout encode "${encode_controls[@]}"
click_caption "Encode (Normal to Base64)"
xdotool key alt+F4
sleep 1
[ -n "$(window "Encode (Normal to Base64)")" ] || fail "Alt+F4 closed the Encode window"
click_control "Encode (Normal to Base64)" 6660 270 915 240 # cmdBrowse
wait_window "Select File to Encode..." || fail "no Open dialog"
system_dialog_centred "Select File to Encode..."
xdotool type --delay 10 "$(winpath "$work/in.bin")"
xdotool key Return
wait_window "Select File to Encode..." gone || fail "the Open dialog stayed"
click_control "Encode (Normal to Base64)" 945 3105 1410 510 # cmdEncode of the window
wait_window "Save Encoded File As..." || fail "no Save dialog"
system_dialog_centred "Save Encoded File As..."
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
shoot "About..." about-wine
same_layout about "${about_controls[@]}"
click_caption "About..."
xdotool key alt+F4
sleep 1
[ -n "$(window "About...")" ] || fail "Alt+F4 closed the About window"
click_close_box "About..."
wait_window "About..." gone || fail "the close box left the About window open"

# Decode with the result viewer over it, and the Definition window: Alt+F4 leaves each,
# the close box closes it.
click_control Kavrel 4905 1935 2790 450 # cmdDecode
wait_window "Decode (Base64 to Normal)" || fail "no Decode window"
click_control "Decode (Base64 to Normal)" 585 1215 195 195   # the Text option
click_control "Decode (Base64 to Normal)" 945 1170 5550 1410 # the Text box
xdotool type --delay 10 "S2F2cmVs"
click_control "Decode (Base64 to Normal)" 945 3105 1410 510 # cmdDecode of the window
sleep 0.5
click_control "Decode (Base64 to Normal)" 4365 3105 2130 510 # cmdView
wait_window "Result Viewer" || fail "no Result Viewer"
for title in "Result Viewer" "Decode (Base64 to Normal)" "Base64 Definition"; do
    if [ "$title" = "Base64 Definition" ]; then
        click_control Kavrel 1935 2565 2790 450 # cmdHelp
        wait_window "$title" || { fail "no $title window"; continue; }
    fi
    click_caption "$title"
    xdotool key alt+F4
    sleep 1
    [ -n "$(window "$title")" ] || fail "Alt+F4 closed the $title window"
    click_close_box "$title"
    wait_window "$title" gone || fail "the close box left the $title window open"
done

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

# The firewall switches end at once and show nothing; their status is the firewall's
# answer (0 taken, 1 refused or absent), never a crash or a hang.
for switch in -fadd -frem; do
    status=0
    timeout 30 wine "$folder/kavrelapp.exe" "$switch" >/dev/null 2>&1 || status=$?
    [ "$status" -le 1 ] || fail "kavrelapp $switch ended with status $status"
    sleep 1
    [ -z "$(window Kavrel)" ] || fail "kavrelapp $switch showed a window"
done

# The pictures, for a look: KAVREL_WINE_SHOTS=FOLDER keeps them there.
if [ -n "${KAVREL_WINE_SHOTS:-}" ]; then
    mkdir -p "$KAVREL_WINE_SHOTS" && cp "$shots"/*.png "$work"/*-layout "$KAVREL_WINE_SHOTS"/
fi
[ "$failed" = 0 ] && echo "-- kavrelapp.exe under Wine: windows, keys, dialogs and starts as on Windows"
exit "$failed"
