#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the core and its tests for 64-bit Windows with mingw-w64 and runs
# them under wine: the Windows branch of the file code is tested, not only
# compiled.
# usage: windows_core_test.sh CMAKE SOURCE_DIR BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
cmake=$1 source=$2 build=$3
shift 3

need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
[ -f /usr/src/googletest/CMakeLists.txt ] || skip "no GoogleTest sources in /usr/src/googletest (Debian package googletest)"
wine=$(command -v wine64 || command -v wine || true)
[ -n "$wine" ] || [ ! -x /usr/lib/wine/wine64 ] || wine=/usr/lib/wine/wine64
[ -n "$wine" ] || skip "wine is not installed (Debian package wine64)"
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || [ ! -x /usr/lib/wine/wineserver64 ] || wineserver=/usr/lib/wine/wineserver64

echo "-- cross build in $build"
log="$SCRATCH/build.log"
{
    "$cmake" -S "$source" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64.cmake" \
        -DTEAMPICKER_GUI=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEAMPICKER_WERROR=ON &&
    "$cmake" --build "$build" --target core_tests -j"${JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}}"
} >"$log" 2>&1 || { cat "$log" >&2; fail "the Windows build failed"; }
exe="$build/tests/core_tests.exe"
[ -f "$exe" ] || fail "no $exe"
file -b "$exe" | grep -q 'PE32+ executable (console) x86-64' || fail "not a 64-bit Windows program: $(file -b "$exe")"

# A prefix of our own, kept with the build: creating one takes a while. No
# display, no Mono or Gecko prompts, no debug chatter.
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
stop_wine() { [ -z "$wineserver" ] || "$wineserver" -k 2>/dev/null || true; }
trap 'stop_wine; rm -rf "$SCRATCH"' EXIT

echo "-- wine: $("$wine" --version 2>/dev/null || echo '?')"
if ! timeout 180 "$wine" wineboot --init >"$SCRATCH/wineboot.log" 2>&1; then
    cat "$SCRATCH/wineboot.log" >&2
    skip "wine cannot start here (wineboot failed), so the Windows tests cannot run"
fi
[ -z "$wineserver" ] || "$wineserver" -w 2>/dev/null || true

echo "-- core_tests.exe under wine"
# Wine maps / to drive Z: and starts the program in Z:\<this folder>, so the
# Unix paths compiled into the tests resolve.
cd "$build/tests"
code=0
timeout 600 "$wine" "$exe" --gtest_color=no "$@" || code=$?
[ "$code" -eq 0 ] || fail "core_tests.exe under wine exit code $code"
echo "all Windows core tests passed"
