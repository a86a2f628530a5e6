#!/usr/bin/env bash
# ./run.sh and tools/make-package.sh under sudo, in a copy of the scripts whose tree
# belongs to a user (nobody), without building anything: stand-ins for dpkg-query
# (everything installed) and cmake (records who runs it; "builds" the package and the
# program) come first on PATH. sudo is played by root with SUDO_USER set, as sudo sets it.
# The build must run as the user, what an earlier run as root left in the build folder
# must go back to the user, and nothing outside the build folder may change owner.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    echo "needs root, to play sudo"
    exit 77
fi
here=$(cd "$(dirname "$0")/../.." && pwd)
user=nobody
uid=$(id -u "$user")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/bin"
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
echo "install ok installed"
STUB
# cmake: configuring makes the folder; building the package writes it; building the
# programs writes a kavrelapp that records who starts it.
cat >"$work/bin/cmake" <<'STUB'
#!/bin/bash
set -eu
echo "$(id -u) $*" >>"$CALLS"
case "$1" in
-S) mkdir -p "$4" ;;
--build)
    if [ "$3 $4" = "--target package" ]; then
        echo new >"$2/kavrel_1.3.0_$(dpkg --print-architecture).deb"
    else
        mkdir -p "$2/app"
        printf '#!/bin/sh\necho "$(id -u) kavrelapp" >>"$CALLS"\n' >"$2/app/kavrelapp"
        chmod 755 "$2/app/kavrelapp"
    fi
    ;;
esac
STUB
chmod 755 "$work/bin/"*
export CALLS=$work/calls

# A fresh tree of the user's: the scripts and the version line make-package.sh reads.
tree=$work/tree
new_tree() {
    local owner=$1
    rm -rf "$tree"
    mkdir -p "$tree/tools"
    cp "$here/run.sh" "$tree/"
    cp "$here/tools/install-deps.sh" "$here/tools/make-package.sh" "$here/tools/sudo-user.sh" \
        "$tree/tools/"
    grep '^project(Kavrel VERSION' "$here/CMakeLists.txt" >"$tree/CMakeLists.txt"
    chown -R "$owner": "$tree"
    : >"$CALLS"
    chmod 666 "$CALLS"
}
# What an earlier run as root left: root's files and folders deep inside the build folder,
# the package among them; the folder itself root's too (a first build under sudo), or
# the user's (made by the user's ./run.sh, then a package made under sudo).
left_by_root() {
    mkdir -p "$tree/build-release/_CPack_Packages/Linux/DEB" "$tree/build-release/cli"
    if [ "${1:-}" = "in the user's folder" ]; then
        chown "$user": "$tree/build-release"
    fi
    echo old >"$tree/build-release/kavrel_1.3.0_$(dpkg --print-architecture).deb"
    echo old >"$tree/build-release/_CPack_Packages/Linux/DEB/control"
    echo old >"$tree/build-release/cli/kavrelcli"
}
as_sudo() { (cd "$tree" && SUDO_USER=$user PATH="$work/bin:$PATH" "$@"); }
# Every entry of a folder, the folder included, that does not belong to the owner.
not_owned_by() { find "$2" \! -user "$1" -printf '  %p\n'; }

failed=0
fail() {
    echo "FAILED: $*" >&2
    failed=1
}

for script in ./tools/make-package.sh ./run.sh; do
    for where in "in root's folder" "in the user's folder"; do
        new_tree "$user"
        left_by_root "$where"
        status=0
        as_sudo "$script" >"$work/out" 2>&1 || status=$?
        [ "$status" -eq 0 ] || fail "$script ($where) ended with status $status: $(cat "$work/out")"
        others=$(not_owned_by "$user" "$tree/build-release")
        [ -z "$others" ] || fail "$script left root's files $where:
$others"
        # Every step after the installation as the user, none as root.
        if grep -qv "^$uid " "$CALLS" || ! grep -q "^$uid " "$CALLS"; then
            fail "$script ($where) did not build as the user: $(cat "$CALLS")"
        fi
    done
done
grep -q "^$uid kavrelapp" "$CALLS" || fail "./run.sh did not start the program as the user"

# A tree of root's is built as root, as without sudo: the user could not write it.
new_tree root
as_sudo ./tools/make-package.sh >"$work/out" 2>&1 || fail "make-package.sh in root's tree failed"
grep -qv '^0 ' "$CALLS" && fail "make-package.sh in root's tree did not build as root"

# What root must not be led to: links out of the build folder (a symbolic link stays
# pointing at a file that stays root's; a second name of a file of root's is not given
# away, and the script stops naming it), a build folder that is a link (out of the tree,
# or to root's own build folder in it), or a build folder given outside the tree.
outside=$work/outside
mkdir -p "$outside/folder"
echo secret >"$outside/file"
echo secret >"$outside/folder/file"
chmod 600 "$outside/file" "$outside/folder/file"
for case in symlink hardlink folder-link folder-link-inside folder-outside; do
    new_tree "$user"
    left_by_root
    arguments=()
    case $case in
    symlink) ln -s "$outside/file" "$tree/build-release/cli/link" ;;
    hardlink) ln "$outside/file" "$tree/build-release/cli/second-name" ;;
    folder-link)
        rm -rf "$tree/build-release"
        ln -s "$outside/folder" "$tree/build-release"
        ;;
    folder-link-inside)
        rm -rf "$tree/build-release"
        cp -a "$outside/folder" "$tree/build"
        ln -s build "$tree/build-release"
        ;;
    folder-outside) arguments=(../outside/folder) ;;
    esac
    status=0
    as_sudo ./tools/make-package.sh "${arguments[@]}" >"$work/out" 2>&1 || status=$?
    others=$(not_owned_by root "$outside")
    if [ -d "$tree/build" ]; then
        others+=$(not_owned_by root "$tree/build")
    fi
    [ -z "$others" ] || fail "$case: root gave away what lies outside the build folder:
$others"
    if [ "$case" = hardlink ]; then
        [ "$status" -ne 0 ] && grep -q 'cli/second-name belongs to root' "$work/out" ||
            fail "hardlink: make-package.sh did not stop naming the file: $(cat "$work/out")"
    fi
    if [ "$case" = symlink ]; then
        [ "$(stat -c %U "$tree/build-release/cli/link")" = "$user" ] ||
            fail "symlink: the link itself was not given back"
    fi
done

[ "$failed" -eq 0 ] && echo "under sudo the build is the user's, and root gives away nothing else"
exit "$failed"
