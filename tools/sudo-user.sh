# shellcheck shell=bash
# Sourced by ./run.sh and tools/make-package.sh, which install packages as root: under
# sudo, only that installation is root's. The rest runs as the user who called sudo, so
# that the build folder and what is made in it stay theirs.
#   source tools/sudo-user.sh
#   build_as_sudo_user BUILD_FOLDER SCRIPT [ARGUMENTS...]
# From the top of the source tree. It returns at once when there is no one to hand over
# to: not root, root without sudo, sudo from root, or a tree that is not the user's (one
# cloned as root is built as root, as without sudo: the user could not write its build
# folder). Otherwise it gives back to the user what root left in BUILD_FOLDER and runs
# SCRIPT again as them, with ARGUMENTS; it does not return.

# Everything of root's inside the build folder goes back to the user: an earlier run as
# root left files deep inside it (objects, the package), not only the folder itself, and
# the user's next build could neither replace nor remove them. Only a real folder inside
# the tree, without following any link, and each entry changed from its own folder (find
# -execdir): root must not be led to change the owner of anything outside it. A file of
# root's with more names than this one may be linked in from elsewhere: it is left as it
# is, and the build stops there with its name.
give_back_build_folder() {
    local build=$1 user=$2 top real left
    if [ ! -d "$build" ] || [ -L "$build" ]; then
        return 0
    fi
    top=$(pwd -P)
    real=$(realpath -e "$build")
    case "$real" in
    "$top"/?*) ;;
    *) return 0 ;;
    esac
    find "$real" -xdev -user 0 \( ! -type f -o -links 1 \) -execdir chown -h "$user": {} +
    left=$(find "$real" -xdev -user 0 -print -quit)
    if [ -n "$left" ]; then
        echo "$left belongs to root and has other names elsewhere; remove it and start again" >&2
        exit 1
    fi
}

build_as_sudo_user() {
    local build=$1 self=$2 name runtime home
    shift 2
    if [ "$(id -u)" -ne 0 ] || [ -z "${SUDO_USER:-}" ] || [ "$SUDO_USER" = root ] ||
        [ "$(stat -c %U .)" != "$SUDO_USER" ]; then
        return 0
    fi
    give_back_build_folder "$build" "$SUDO_USER"
    # sudo clears the session's variables: the display's are passed on where they are
    # set, and the user's own runtime folder is theirs.
    local session=()
    for name in DISPLAY WAYLAND_DISPLAY XAUTHORITY; do
        if [ -n "${!name:-}" ]; then
            session+=("$name=${!name}")
        fi
    done
    runtime="/run/user/$(id -u "$SUDO_USER")"
    if [ -d "$runtime" ]; then
        session+=("XDG_RUNTIME_DIR=$runtime")
    fi
    home=$(getent passwd "$SUDO_USER" | cut -d: -f6)
    exec runuser -u "$SUDO_USER" -- env HOME="$home" USER="$SUDO_USER" LOGNAME="$SUDO_USER" \
        "${session[@]}" bash "$self" "$@"
}
