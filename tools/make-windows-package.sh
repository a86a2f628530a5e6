#!/usr/bin/env bash
# Builds Kavrel for Windows (x86_64) and packs it for users: a folder that runs on its
# own (kavrelapp.exe, kavrelcli.exe, the Qt and mingw-w64 runtime DLLs and Qt's plugins,
# with the licence texts and notices those components ask for, in licenses\),
# as a portable zip and as an MSI installer made with wixl (Start-menu shortcut, an
# uninstall entry with the install folder, the folder on the system PATH). Builds Qt for Windows first if it is not cached
# (tools/build-qt-windows.sh). The last two lines printed are the zip and the MSI.
#   tools/make-windows-package.sh [build folder, build-windows-app by default]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=${1:-build-windows-app}
./tools/install-deps.sh windows
qt=$(./tools/build-qt-windows.sh | tail -n 1)
# A build folder that is there already (./test.sh's, with the tests) is used as it is.
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" -DQT_HOST_PATH=/usr \
        -DKAVREL_BUILD_TESTS=OFF -DKAVREL_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target kavrelapp kavrelcli

version=$(sed -n 's/^project(Kavrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name=Kavrel-$version-windows-x64
stage=$build/package/$name
rm -rf "$build/package"
mkdir -p "$stage/platforms" "$stage/imageformats" "$stage/styles"
cp "$build/app/kavrelapp.exe" "$build/cli/kavrelcli.exe" "$stage/"
cp "$qt"/bin/Qt6Core.dll "$qt"/bin/Qt6Gui.dll "$qt"/bin/Qt6Widgets.dll "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt"/plugins/imageformats/q{gif,ico,jpeg}.dll "$stage/imageformats/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    cp "$(x86_64-w64-mingw32-g++-posix -print-file-name="$dll")" "$stage/"
done
# What the licences of the shipped components ask for, beside the program: Qt's DLLs and
# plugins (LGPL-3, from Debian's qt6-base source with the third-party code it bundles:
# its copyright file lists them all), the GCC runtime (GPL-3 with the GCC Runtime
# Library Exception) and mingw-w64's winpthreads (MIT-style notices).
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
mkdir -p "$stage/licenses"
cp /usr/share/doc/libqt6core6/copyright "$stage/licenses/Qt.txt"
cp /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright "$stage/licenses/GCC-runtime.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licenses/mingw-w64.txt"
for licence in LGPL-3 GPL-3 GPL-2 LGPL-2.1; do
    cp "/usr/share/common-licenses/$licence" "$stage/licenses/$licence.txt"
done
cat >"$stage/licenses/README.txt" <<NOTICE
Kavrel for Windows ships these components of others beside its own programs:

- Qt $qt_version (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins in
  platforms, imageformats and styles), under the GNU Lesser General Public License
  version 3 (LGPL-3.txt, which builds on GPL-3.txt). It was built unchanged from
  Debian's source package qt6-base $qt_version ("apt-get source
  qt6-base=$qt_version"), with the options in Kavrel's tools/build-qt-windows.sh; the
  third-party code that Qt bundles and their licences are listed in Qt.txt. The DLLs
  may be replaced by other builds of the same Qt version.
- The GCC runtime (libstdc++-6.dll, libgcc_s_seh-1.dll), under the GNU General Public
  License version 3 with the GCC Runtime Library Exception (GCC-runtime.txt, GPL-3.txt).
- mingw-w64's winpthreads (libwinpthread-1.dll), under the notices in mingw-w64.txt.
NOTICE
x86_64-w64-mingw32-strip "$stage"/*.exe
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.dll "$stage"/*/*.dll

# The portable zip: the folder as it is.
rm -f "$build/$name.zip" "$build/$name.msi"
(cd "$build/package" && cmake -E tar cf "../$name.zip" --format=zip "$name")

# The installer: every file of the folder under Program Files\Kavrel. wixl reads its
# sources by relative names, from the package folder.
cp resources/icons/kavrel.ico "$build/package/"
sed -e "s|@PROJECT_VERSION@|$version|g" \
    -e "s|@KAVREL_COMPANY_NAME@|$(sed -n 's/^set(KAVREL_COMPANY_NAME "\(.*\)")$/\1/p' cmake/KavrelVersionBlock.cmake)|g" \
    -e "s|@KAVREL_PRODUCT_PAGE@|$(sed -n 's/^set(KAVREL_PRODUCT_PAGE "\(.*\)")$/\1/p' cmake/KavrelVersionBlock.cmake)|g" \
    resources/kavrel.wxs.in >"$build/package/kavrel.wxs"
(
    cd "$build/package"
    find "$name" -type f | LC_ALL=C sort |
        wixl-heat --prefix "$name/" --directory-ref INSTALLDIR --component-group KavrelFiles \
            --var var.SourceDir --win64 >kavrel-files.wxs
    wixl --arch x64 --define SourceDir="$name" --define Win64=yes --output "../$name.msi" \
        kavrel.wxs kavrel-files.wxs
    # kavrelcli from any console: the install folder goes at the end of the system PATH
    # and leaves it on uninstalling ("=-*": set on install, removed with the program,
    # system-wide; "[~];" appends). wixl has no Environment element, so the table and
    # the two standard actions that apply it are added to the MSI with msibuild.
    printf 'Environment\tName\tValue\tComponent_\ns72\tl255\tL255\ts72\nEnvironment\tEnvironment\n%s\n' \
        $'KavrelPath\t=-*PATH\t[~];[INSTALLDIR]\tInstallFolder' >Environment.idt
    msiinfo export "../$name.msi" InstallExecuteSequence >InstallExecuteSequence.idt
    printf 'RemoveEnvironmentStrings\t\t3300\nWriteEnvironmentStrings\t\t5200\n' \
        >>InstallExecuteSequence.idt
    msibuild "../$name.msi" -i Environment.idt -i InstallExecuteSequence.idt
)

realpath "$build/$name.zip"
realpath "$build/$name.msi"
