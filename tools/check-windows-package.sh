#!/usr/bin/env bash
# Tries the Windows package as a user would, under Wine in a throwaway prefix on a
# private Xvfb display: the portable zip's kavrelcli round-trips a file, its kavrelapp
# shows the main window and the components' licences are beside them; the MSI installs silently, gives a Start-menu
# shortcut, an uninstall entry naming the install folder and that folder on the system
# PATH, the installed kavrelapp shows its main window, and after a silent uninstall
# nothing of it is left under Program Files, in the Start menu, on the PATH or in the
# registry.
#   tools/check-windows-package.sh ZIP MSI
set -euo pipefail
zip=$(realpath "${1:?usage: check-windows-package.sh ZIP MSI}")
msi=$(realpath "${2:?usage: check-windows-package.sh ZIP MSI}")

work=$(mktemp -d "${TMPDIR:-/tmp}/kavrel-winpkg.XXXXXX")
source "$(dirname "$0")/../tests/desktop/wine/wine-display.sh"
wine_display_start

# Starts kavrelapp.exe from a folder and waits (30 s at most) for its main window.
shows_main_window() {
    (cd "$1" && wine kavrelapp.exe >/dev/null 2>&1 &)
    local tries=0
    until xwininfo -root -tree 2>/dev/null | grep -q '"Kavrel": ("kavrelapp.exe"'; do
        tries=$((tries + 1))
        [ "$tries" -lt 300 ] || return 1
        sleep 0.1
    done
    wine taskkill /im kavrelapp.exe /f >/dev/null 2>&1 || pkill -f kavrelapp.exe || true
    sleep 1
}

# The portable folder.
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip")
folder=$(find "$work/zip" -name kavrelapp.exe -printf '%h\n' | head -n 1)
head -c 100000 /dev/urandom >"$work/in.bin"
wine "$folder/kavrelcli.exe" encode "$(winpath "$work/in.bin")" "$(winpath "$work/in.b64")" &&
    wine "$folder/kavrelcli.exe" decode "$(winpath "$work/in.b64")" "$(winpath "$work/back.bin")" &&
    cmp -s "$work/in.bin" "$work/back.bin" || fail "the zip's kavrelcli does not round-trip a file"
shows_main_window "$folder" || fail "the zip's kavrelapp shows no main window"
# The licences and notices of the components shipped beside the program.
licences_beside() {
    local file
    for file in README.txt Qt.txt LGPL-3.txt GPL-3.txt GCC-runtime.txt mingw-w64.txt; do
        [ -s "$1/licenses/$file" ] || return 1
    done
    grep -q 'GNU Lesser General Public License' "$1/licenses/LGPL-3.txt" &&
        grep -q 'GCC Runtime Library Exception' "$1/licenses/GCC-runtime.txt" &&
        grep -q 'winpthreads' "$1/licenses/mingw-w64.txt"
}
licences_beside "$folder" || fail "the zip lacks the components' licences"

# The installer.
programs="$WINEPREFIX/drive_c/Program Files/Kavrel"
wine msiexec /i "$(winpath "$msi")" /qn || fail "msiexec /i failed"
[ -f "$programs/kavrelapp.exe" ] || fail "nothing installed under Program Files\\Kavrel"
find "$WINEPREFIX/drive_c" -name 'Kavrel.lnk' | grep -q . || fail "no Start-menu shortcut"
uninstall=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r')
grep -q 'DisplayName.*Kavrel' <<<"$uninstall" || fail "no uninstall entry"
grep -qi 'InstallLocation.*REG_SZ.*Program Files\\Kavrel' <<<"$uninstall" ||
    fail "the uninstall entry names no InstallLocation"
system_path() {
    wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' \
        /v PATH 2>/dev/null | tr -d '\r'
}
grep -qi 'Program Files\\Kavrel' <<<"$(system_path)" || fail "the install folder is not on the PATH"
grep -qi 'system32' <<<"$(system_path)" || fail "the PATH lost what it held"
shows_main_window "$programs" || fail "the installed kavrelapp shows no main window"
licences_beside "$programs" || fail "the installed folder lacks the components' licences"
wine msiexec /x "$(winpath "$msi")" /qn || fail "msiexec /x failed"
[ ! -e "$programs" ] || fail "Program Files\\Kavrel is left after uninstalling"
! find "$WINEPREFIX/drive_c" -name 'Kavrel.lnk' | grep -q . || fail "the shortcut is left"
! wine reg query 'HKLM\Software\Kavrel Works' >/dev/null 2>&1 || fail "registry keys are left"
! grep -qi 'Program Files\\Kavrel' <<<"$(system_path)" || fail "the PATH still names the folder"
grep -qi 'system32' <<<"$(system_path)" || fail "uninstalling took the rest of the PATH"

[ "$failed" -eq 0 ] && echo "-- the Windows package installs, runs and uninstalls under Wine"
exit "$failed"
