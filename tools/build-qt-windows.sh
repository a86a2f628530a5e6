#!/usr/bin/env bash
# Builds Qt for Windows (x86_64, mingw-w64 with posix threads) from Debian's own source of
# the Qt the host has, once per machine, into a cache folder outside the tree:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/kavrel/qt-<version>-mingw64
# Only what Kavrel uses is built: Core, Gui, Widgets, Test, the windows and offscreen
# platform plugins and the PNG/JPEG/GIF/BMP readers. A stamp records the options, so a
# second run with the same options returns at once. The last line printed is the folder.
#   tools/build-qt-windows.sh            build if needed, print the folder
#   tools/build-qt-windows.sh --path     print the folder only (whether built or not)
set -euo pipefail
cd "$(dirname "$0")/.."

qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
if [ -z "$qt_version" ]; then
    echo "build-qt-windows: the host's Qt (qt6-base-dev) is needed for its tools" >&2
    exit 1
fi
upstream=${qt_version%%+*}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/kavrel
prefix=$cache/qt-$upstream-mingw64
work=$cache/qt-$upstream-mingw64-work

if [ "${1:-}" = "--path" ]; then
    echo "$prefix"
    exit 0
fi

# Everything Kavrel does not use is switched off, to keep the build short (graphics view,
# MDI, calendar, the ODF, Markdown and PDF writers among them). tabletevent goes because
# Debian's source leaves out wintab.h, and INPUT_opengl=no because FEATURE_opengl=OFF
# alone keeps dynamicgl, which the windows platform plugin then fails to compile. Without
# Direct2D, Gui leaves out the DirectWrite 3 font database that the windows plugin would
# still link: directwrite3 goes too (the plugin then uses its GDI and FreeType font
# databases).
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_opengl=OFF
    -DINPUT_opengl=no
    -DFEATURE_vulkan=OFF
    -DFEATURE_direct2d=OFF
    -DFEATURE_directwrite3=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_freetype=ON
    -DFEATURE_icu=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_jpeg=ON
    -DFEATURE_png=ON
    -DFEATURE_gif=ON
    -DFEATURE_ico=ON
    -DFEATURE_accessibility=ON
    -DFEATURE_graphicsview=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_pdf=OFF
)
stamp_text="qt6-base $qt_version; ${options[*]}"
if [ -f "$prefix/kavrel-stamp" ] && [ "$(cat "$prefix/kavrel-stamp")" = "$stamp_text" ]; then
    echo "$prefix"
    exit 0
fi

for tool in x86_64-w64-mingw32-g++-posix cmake ninja dpkg-source; do
    if ! command -v "$tool" >/dev/null; then
        echo "build-qt-windows: $tool is missing; run tools/install-deps.sh test" >&2
        exit 1
    fi
done

started=$(date +%s)
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/sources.list.d" \
    "$prefix"

# Qt's own toolchain file loads the one Qt was built with; it lives beside Qt so that the
# cache does not depend on where this tree is. The runtime DLLs stay shared: Qt and the
# program share one C++ runtime.
cat >"$prefix/kavrel-mingw64.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
EOF

# A private apt configuration: the machine's own sources stay as they are.
cat >"$work/apt/sources.list" <<'EOF'
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
EOF
apt_options=(
    -o "Dir::Etc::sourcelist=$work/apt/sources.list"
    -o "Dir::Etc::sourceparts=$work/apt/sources.list.d"
    -o "Dir::State::Lists=$work/apt/lists"
    -o "Dir::Cache=$work/apt/cache"
    -o "Debug::NoLocking=true"
    -o "APT::Sandbox::User=$(id -un)"
)
echo "Fetching Debian's source of Qt $qt_version (qt6-base)"
apt-get "${apt_options[@]}" -qq update
(cd "$work" && apt-get "${apt_options[@]}" -qq source "qt6-base=$qt_version" >/dev/null)
source_dir=$(find "$work" -maxdepth 1 -type d -name "qt6-base-*" | head -n 1)
if [ -z "$source_dir" ]; then
    echo "build-qt-windows: apt-get source left no qt6-base folder in $work" >&2
    exit 1
fi

echo "Configuring Qt for Windows in $work/build"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/kavrel-mingw64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$work/configure.log" 2>&1 || {
    tail -n 40 "$work/configure.log" >&2
    exit 1
}
echo "Building Qt for Windows (about an hour of CPU time: half an hour on 2 cores)"
cmake --build "$work/build" -j "${KAVREL_JOBS:-$(nproc)}" >"$work/build.log" 2>&1 || {
    grep -m 20 -B 2 -A 10 "error" "$work/build.log" >&2 || tail -n 40 "$work/build.log" >&2
    exit 1
}
cmake --install "$work/build" >"$work/install.log" 2>&1
echo "$stamp_text" >"$prefix/kavrel-stamp"
rm -rf "$work"
echo "Qt for Windows built in $(($(date +%s) - started)) s"
echo "$prefix"
