#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for 64-bit Windows once per machine, from Debian's own qt6-base
# source (the version of the host's Qt tools, which the cross build runs), and
# installs it into a cache outside the checkout, keyed by that version and the
# options below: a second run costs nothing. Prints the installed Qt's folder.
#
#   scripts/windows-qt.sh            build when missing, print the folder
#   scripts/windows-qt.sh --where    print the folder only; exit 1 when it is not built
#
# The cache is /var/cache/teampicker-winqt when it can be written there, else
# ~/.cache/teampicker-winqt; TEAMPICKER_WINQT_CACHE names another.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"
. "$root/scripts/jobs.sh"

say() { echo "windows-qt: $*" >&2; }

# What the program and its window tests use of Qt and nothing more: Core, Gui,
# Widgets, Test, the Windows platform plugin and the offscreen one (the window
# tests under wine), the Windows styles. The third-party libraries are Qt's bundled ones: there are no
# Windows builds of Debian's. Two traps of 6.4.2: the +dfsg tarball drops
# src/3rdparty/wintab, so no tablet events; and the Windows platform plugin
# does not compile without OpenGL, so OpenGL stays, loaded at run time.
options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl_dynamic=ON
    -DFEATURE_tabletevent=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_freetype=ON
)

version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null || true)
if [ -z "$version" ]; then
    "$root/scripts/deps.sh" qt6-base-dev
    version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
fi
# The toolchain file is part of the key: it sets the compiler and its flags.
key=$( { printf '%s\n' "${options[@]}"; cat "$root/cmake/mingw-w64.cmake"; } | sha256sum | cut -c1-12)

if [ -n "${TEAMPICKER_WINQT_CACHE:-}" ]; then
    cache=$TEAMPICKER_WINQT_CACHE
elif [ "$(id -u)" -eq 0 ] || [ -w /var/cache/teampicker-winqt ]; then
    cache=/var/cache/teampicker-winqt
else
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/teampicker-winqt
fi
dir="$cache/${version//[:+~]/_}-$key"
# The source is the same whatever the options.
src="$cache/${version//[:+~]/_}-source"
prefix="$dir/qt"

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi
if [ "${1:-}" = --where ]; then
    say "Qt for Windows is not built yet (would be $prefix)"
    exit 1
fi

"$root/scripts/deps.sh" dpkg-dev xz-utils cmake ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev \
    qt6-base-dev-tools
mkdir -p "$dir"
exec 9>"$dir/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then # built by another run while this one waited
    echo "$prefix"
    exit 0
fi

# The source, of exactly the host's version.
if [ ! -f "$src/.complete" ]; then
    if ! apt-get source --print-uris -qq "qt6-base=$version" 2>/dev/null | grep -q .; then
        sources=/etc/apt/sources.list.d/teampicker-deb-src.sources
        say "adding Debian's source packages to apt ($sources)"
        . /etc/os-release
        sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' \
            "Suites: $VERSION_CODENAME $VERSION_CODENAME-updates" 'Components: main' \
            'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' '' \
            'Types: deb-src' 'URIs: http://deb.debian.org/debian-security' \
            "Suites: $VERSION_CODENAME-security" 'Components: main' \
            'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
            "${sudo[@]}" tee "$sources" >/dev/null
        "${sudo[@]}" apt-get update -qq
    fi
    say "fetching Debian's source of qt6-base $version"
    rm -rf "$src.fetch" "$src"
    mkdir -p "$src.fetch"
    (cd "$src.fetch" && apt-get source -qq --download-only "qt6-base=$version" >/dev/null 2>&1 &&
        dpkg-source --no-check -x ./*.dsc src >/dev/null 2>&1)
    mv "$src.fetch/src" "$src"
    rm -rf "$src.fetch"
    touch "$src/.complete"
fi

build="$dir/build"
log="$dir/build.log"
say "configuring qtbase for x86_64-w64-mingw32 in $build (log: $log)"
rm -rf "$build" "$prefix"
start=$(date +%s)
if ! cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    say "configuring Qt failed (whole log: $log)"
    exit 1
fi
say "building with $JOBS jobs (about 1,100 steps)"
# One line every 100 steps: the first build takes minutes.
if ! ninja -C "$build" -j"$JOBS" 2>&1 | tee -a "$log" |
    awk -F'[][/]' '/^\[[0-9]+\/[0-9]+\]/ { if ($2 % 100 == 0 || $2 == $3) { printf "windows-qt: step %s of %s\n", $2, $3; fflush() } }' >&2; then
    tail -n 40 "$log" >&2
    say "building Qt failed (whole log: $log)"
    exit 1
fi
ninja -C "$build" install >>"$log" 2>&1
touch "$prefix/.complete"
rm -rf "$build"
say "Qt for Windows built in $(($(date +%s) - start)) s, installed in $prefix"
echo "$prefix"
