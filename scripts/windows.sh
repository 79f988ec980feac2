#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes what a Windows user downloads, on this Debian machine:
#   VeldorTeamPicker-<version>-win64.zip         the program folder: unpack anywhere, start teampicker.exe
#   VeldorTeamPicker-<version>-win64-setup.exe   the installer (NSIS): Program Files, Start menu, .lea files
# Builds Qt for Windows first when this machine has none (scripts/windows-qt.sh,
# minutes, once), then the program with mingw-w64 in build-windows/ (BUILD
# names another folder). The files land in that folder's dist/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"
. "$root/scripts/jobs.sh"
say() { echo "windows: $*" >&2; }

"$root/scripts/deps.sh" "${WINDOWS_PACKAGES[@]}"
qt=$("$root/scripts/windows-qt.sh")
build=${BUILD:-$root/build-windows}
version=$(sed -n 's/^project(VeldorTeamPicker VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
[ -n "$version" ] || { say "no version in CMakeLists.txt"; exit 1; }

say "building the program for Windows in $build"
# Linked with the shared C++ runtime: Qt's DLLs use it, and one copy in the
# process keeps exceptions and allocations on one side. -O2: at -O3 GCC 12
# warns of overlapping copies in std::string that cannot happen (-Wrestrict).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DTEAMPICKER_WERROR=ON \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_EXE_LINKER_FLAGS= \
    -DTEAMPICKER_GUI=ON ${BUILD_TESTING:+-DBUILD_TESTING=$BUILD_TESTING} >"$build.configure.log" 2>&1 ||
    { cat "$build.configure.log" >&2; exit 1; }
rm -f "$build.configure.log"
cmake --build "$build" -j"$JOBS" --target teampicker >"$build.build.log" 2>&1 ||
    { cat "$build.build.log" >&2; exit 1; }
rm -f "$build.build.log"

# The program folder: the program, the DLLs and plugins it loads and no
# others, found by following the imports from the program and the plugins.
dist="$build/dist"
name="VeldorTeamPicker-$version-win64"
stage="$dist/$name"
rm -rf "$dist"
mkdir -p "$stage/platforms" "$stage/styles"
# Where Qt's project setup puts programs: the build's top folder on Windows.
exe=$build/teampicker.exe
[ -f "$exe" ] || exe=$build/app/teampicker.exe
cp "$exe" "$stage/"
x86_64-w64-mingw32-strip "$stage/teampicker.exe"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
# Plugins from the program's folder only, never from where Qt was built.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\n' >"$stage/qt.conf"
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
search=("$qt/bin" "$gcc_dir" /usr/x86_64-w64-mingw32/lib)
pending=("$stage/teampicker.exe" "$stage/platforms/qwindows.dll" "$stage/styles/qwindowsvistastyle.dll")
while [ ${#pending[@]} -gt 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
        [ -e "$stage/$dll" ] && continue
        for dir in "${search[@]}"; do
            if [ -f "$dir/$dll" ]; then
                cp "$dir/$dll" "$stage/$dll"
                pending+=("$stage/$dll")
                break
            fi
        done # not found in these: a DLL of Windows itself
    done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
# Without their symbols: a quarter of the size.
find "$stage" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
# Text files as Notepad opens them: CR LF. The league is bytes, copied as it is.
cp "$root/data/belgium first division.lea" "$stage/"
sed 's/\r*$/\r/' "$root/data/readme.txt" >"$stage/readme.txt"
sed 's/\r*$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
cp "$build/app/windows/teampicker.ico" "$dist/"

# Same bytes from the same sources: fixed times, names in order.
epoch=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 1767225600)
find "$stage" -exec touch -h -d "@$epoch" {} +
(cd "$dist" && find "$name" -print | LC_ALL=C sort | zip -X -q -9 "$name.zip" -@)
say "made $dist/$name.zip"

# The installer: what it installs, and what its uninstaller removes, listed.
files="$dist/files.nsh" unfiles="$dist/unfiles.nsh"
: >"$files"
: >"$unfiles"
(cd "$stage" && find . -type d ! -name . | LC_ALL=C sort) | while read -r d; do
    d=${d#./}
    echo "CreateDirectory \"\$INSTDIR\\${d//\//\\}\"" >>"$files"
done
(cd "$stage" && find . -type f | LC_ALL=C sort) | while read -r f; do
    f=${f#./}
    win=${f//\//\\}
    dir=$(dirname "$f")
    out='$INSTDIR'
    [ "$dir" = . ] || out="\$INSTDIR\\${dir//\//\\}"
    printf 'SetOutPath "%s"\nFile "%s"\n' "$out" "$stage/$f" >>"$files"
    echo "Delete \"\$INSTDIR\\$win\"" >>"$unfiles"
done
(cd "$stage" && find . -type d ! -name . | LC_ALL=C sort -r) | while read -r d; do
    d=${d#./}
    echo "RMDir \"\$INSTDIR\\${d//\//\\}\"" >>"$unfiles"
done
size_kb=$(du -sk "$stage" | cut -f1)
makensis -V2 -NOCD -DVERSION="$version" -DSTAGE="$stage" -DFILES="$files" -DUNFILES="$unfiles" \
    -DSIZE_KB="$size_kb" -DICON="$dist/teampicker.ico" -DOUTFILE="$dist/$name-setup.exe" "$root/resources/windows/installer.nsi" >/dev/null
rm -f "$files" "$unfiles"
touch -d "@$epoch" "$dist/$name-setup.exe"
say "made $dist/$name-setup.exe"
