# Sourced by the scripts that try the Windows program under Wine: a throwaway Wine prefix
# in $work on a private Xvfb display, and what drives and reads Wine's windows there.
#   work=$(mktemp -d ...); source tests/desktop/wine/wine-display.sh; wine_display_start [unmanaged]
# With "unmanaged", Wine draws caption, borders and close box itself and handles their
# keys, as Windows does; there is no X window manager.

# Starts Xvfb and the prefix; on exit both go, and $work with them.
wine_display_start() {
    export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    # Qt's settings as Wine would hand them on (WINEQT_...) are the caller's, not a user's.
    local name
    while read -r name; do unset "$name"; done < <(compgen -e | grep '^WINEQT_' || true)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    wine_xvfb=$!
    trap 'wineserver -k 2>/dev/null || true; kill "$wine_xvfb" 2>/dev/null; rm -rf "$work"' EXIT
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        [ -s "$work/display" ] && break
        kill -0 "$wine_xvfb" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "$0: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$work/display")"
    wine wineboot -i >/dev/null 2>&1
    if [ "${1:-}" = unmanaged ]; then
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    fi
    wineserver -w
}

failed=0
fail() {
    echo "FAILED: $*" >&2
    failed=1
}
winpath() { echo "Z:${1//\//\\}"; }

# The program whose windows window() and the functions after it look for, by the class
# of its X windows: Wine gives every window of a Windows program its executable's name.
app_class=kavrelapp.exe

# The X window of a top-level window of that program with this title; empty when there
# is none.
window() {
    xwininfo -root -tree 2>/dev/null | grep -F "\"$1\": (\"$app_class\"" | awk '{print $1}' |
        head -n 1
}
# Waits up to 30 s for a window to appear (or, with "gone", to go).
wait_window() {
    local tries
    for ((tries = 0; tries < 300; tries++)); do
        if [ "${2:-}" = gone ]; then
            [ -z "$(window "$1")" ] && return 0
        else
            [ -n "$(window "$1")" ] && return 0
        fi
        sleep 0.1
    done
    return 1
}
# x y width height of a window on the screen: for Wine's unmanaged windows, the frame.
frame() {
    xwininfo -id "$(window "$1")" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
# x y width height of a window's client area. Windows says where it is inside the frame
# Wine draws, through window_class.exe (set $window_class to it); the X windows of a
# Linux program have no frame here (there is no window manager to add one).
client() {
    if [ "$app_class" = kavrelapp.exe ]; then
        wine "$window_class" "$1" 2>/dev/null | tr -d '\r' | awk '{print $6, $7, $8, $9}'
    else
        frame "$1"
    fi
}
# Clicks the middle of a control given as the window's table gives it, in twips.
click_control() {
    local x y w h
    read -r x y w h < <(client "$1")
    xdotool mousemove $((x + ($2 + $4 / 2) / 15)) $((y + ($3 + $5 / 2) / 15)) click 1
}
# Clicks a window's caption (which makes it the active window) or its close box.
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
