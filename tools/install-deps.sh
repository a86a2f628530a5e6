#!/usr/bin/env bash
# Installs the Debian packages one of Kavrel's jobs needs:
#   tools/install-deps.sh run       build and start the program (./run.sh)
#   tools/install-deps.sh package   that, and make the Debian package (tools/make-package.sh)
#   tools/install-deps.sh windows   build Kavrel for Windows (tools/make-windows-package.sh)
#   tools/install-deps.sh test      all that, and build and run every test (./test.sh)
# As root it installs what is missing with apt-get; otherwise it prints the one
# apt-get line to run and fails, so the caller stops before a doomed build.
set -euo pipefail

# dpkg-dev brings dpkg-buildflags, which every optimised build takes its hardening flags
# from (cmake/KavrelHardening.cmake stops without it): ./run.sh's build is hardened as
# the package's is, and the package build after it recompiles nothing.
run=(
    cmake ninja-build g++ pkg-config dpkg-dev
    qt6-base-dev libgl-dev libxcb1-dev libfontconfig-dev
    fonts-wine pci.ids qt6-image-formats-plugins
)
# CPack finds the libraries the programs need with dpkg-shlibdeps (dpkg-dev) and file;
# help2man writes kavrelcli's manual page.
package=(
    "${run[@]}"
    file help2man
)
# Building Kavrel and Qt for Windows, packing them (tools/make-windows-package.sh) and
# trying the package under Wine (tools/check-windows-package.sh).
windows=(
    cmake ninja-build qt6-base-dev g++-mingw-w64-x86-64 dpkg-dev xz-utils wixl msitools
    wine wine64 xvfb x11-utils
)
# The Windows tests build GoogleTest from Debian's source (googletest).
test=(
    "${package[@]}"
    "${windows[@]}"
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    clang libclang-rt-14-dev
    coreutils time
    fusefat dosfstools
    xvfb openbox xdotool x11-utils desktop-file-utils
    at-spi2-core python3-pyatspi dbus-daemon
    appstream lintian man-db
)

case "${1:-run}" in
    run) packages=("${run[@]}") ;;
    package) packages=("${package[@]}") ;;
    windows) packages=("${windows[@]}") ;;
    test) packages=("${test[@]}") ;;
    *)
        echo "usage: $0 [run|package|windows|test]" >&2
        exit 2
        ;;
esac

missing=()
for p in "${packages[@]}"; do
    # Jobs share packages: each is asked for once.
    case " ${missing[*]} " in *" $p "*) continue ;; esac
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

# Only what the jobs need, the same set as root or not: no recommended packages.
install=(apt-get install -y --no-install-recommends)

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run this once, then start again:" >&2
    echo "  sudo apt-get update && sudo ${install[*]} ${missing[*]}" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
# apt's own summary first (which packages, how much to fetch, how much room), from a run
# that answers no; then the installation, whose lines for every package fetched, unpacked
# and set up go to a log that is shown only on failure.
apt-get install --assume-no --no-install-recommends "${missing[@]}" 2>/dev/null |
    sed -n -e '/^The following NEW packages/,/^Need to get/p' -e '/^After this operation/p' || true
echo "Installing..."
log=$(mktemp "${TMPDIR:-/tmp}/kavrel-apt.XXXXXX")
trap 'rm -f "$log"' EXIT
if ! "${install[@]}" -o Dpkg::Use-Pty=0 "${missing[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    exit 1
fi
echo "Installed."
