#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole program built for 64-bit Windows (scripts/windows.sh) and run under
# wine: window tests under Qt's offscreen platform; then, in a fresh wine
# prefix on Xvfb, the installer (silent install, shortcut, .lea association,
# Apps & features entry), the installed program opened for a league by the
# association and drawing at a frozen instant the draw the Linux program
# draws, nothing of it left in the registry, the uninstaller; then the zip.
# usage: windows_program_test.sh SOURCE_DIR BUILD_DIR LINUX_PROGRAM
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
. "$here/../app/xvfb.sh"
source=$1 build=$2 linux_program=$3

need makensis nsis
need xdotool xdotool
need xclip xclip
need Xvfb xvfb
need openbox openbox
need unzip unzip
need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64-posix
wine=$(command -v wine64 || command -v wine || true)
[ -n "$wine" ] || [ ! -x /usr/lib/wine/wine64 ] || wine=/usr/lib/wine/wine64
[ -n "$wine" ] || skip "wine is not installed (Debian package wine64)"
wineserver=$(command -v wineserver || true)
[ -n "$wineserver" ] || [ ! -x /usr/lib/wine/wineserver64 ] || wineserver=/usr/lib/wine/wineserver64
faketime=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[ -f "$faketime" ] || skip "libfaketime is not installed (Debian package libfaketime)"

# Qt for Windows is built once per machine, outside the checkout: the test
# command does not build it (about half an hour on two cores).
qt=$("$source/scripts/windows-qt.sh" --where 2>/dev/null) ||
    skip "Qt for Windows is not built on this machine: scripts/windows-qt.sh builds it once (12 min at 8 jobs)"

echo "-- the program, its zip and its installer, built in $build"
log="$SCRATCH/build.log"
# The window tests that hold on Windows: the main window's layout and draw,
# the editor's layout and saves (the same bytes the Linux tests check), and
# the file dialogs leaving nothing in the registry. (qtasker_test's column
# widths are left out: Qt's offscreen platform finds no fonts on Windows.)
window_tests=(hoofd_layout_test hoofd_draw_test change_layout_test change_handlers_test
              "qtasker_test nothingStored anotherProgramsDialogSettingsStay dialogGoesWithItsWindow")
targets=()
for t in "${window_tests[@]}"; do
    targets+=("${t%% *}")
done
{
    BUILD="$build" BUILD_TESTING=ON "$source/scripts/windows.sh" &&
    cmake --build "$build" -j"${JOBS:-$(nproc)}" --target "${targets[@]}"
} >"$log" 2>&1 || { cat "$log" >&2; fail "the Windows build failed"; }
version=$(sed -n 's/^project(VeldorTeamPicker VERSION \([0-9.]*\) .*/\1/p' "$source/CMakeLists.txt")
name="VeldorTeamPicker-$version-win64"
dist="$build/dist"
for f in "$dist/$name.zip" "$dist/$name-setup.exe"; do
    [ -f "$f" ] || fail "no $f"
done
kind=$(file -b "$dist/$name/teampicker.exe")
grep -q 'PE32+ executable (GUI) x86-64' <<<"$kind" ||
    fail "teampicker.exe is not a 64-bit Windows GUI program: $(file -b "$dist/$name/teampicker.exe")"

echo "-- what the Windows program carries: icon, version, manifest; what the zip holds"
# (Read whole before grep: a grep that stops early would break the pipe.)
exe_text=$(strings -a "$dist/$name/teampicker.exe")
exe_wide=$(strings -el "$dist/$name/teampicker.exe")
grep -qx "$version" <<<"$exe_wide" || fail "no version $version in the version resource"
grep -qx "Veldor Team Picker" <<<"$exe_wide" || fail "no product name in the version resource"
grep -q '<dpiAwareness[^>]*>PerMonitorV2<' <<<"$exe_text" || fail "no DPI awareness in the manifest"
grep -q 'Microsoft.Windows.Common-Controls' <<<"$exe_text" || fail "no common controls in the manifest"
grep -q 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' <<<"$exe_text" || fail "the manifest names no Windows 10"
# The icon: a group of six sizes, 16 to 256, from the shipped pictures.
ico=$(find "$build/app" -name teampicker.ico | head -1)
[ "$(od -An -tu2 -j4 -N2 "$ico" | tr -d ' ')" = 6 ] || fail "the icon file does not hold six sizes"
cmp -s "$source/resources/icons/hicolor/256x256/apps/$APP_ID.png" <(tail -c "$(stat -c %s "$source/resources/icons/hicolor/256x256/apps/$APP_ID.png")" "$ico") ||
    fail "the icon's 256 entry is not the shipped picture"
unzip -Z1 "$dist/$name.zip" | sed "s|^$name/||" | grep -v '/$' | grep . | LC_ALL=C sort >"$SCRATCH/zip.list"
# The program, Qt's three libraries and two plugins, the C++ runtime, the
# shipped files: nothing else.
LC_ALL=C sort >"$SCRATCH/want.list" <<EOF
$LEAGUE
LICENSE.txt
Qt6Core.dll
Qt6Gui.dll
Qt6Widgets.dll
libgcc_s_seh-1.dll
libstdc++-6.dll
libwinpthread-1.dll
platforms/qwindows.dll
qt.conf
readme.txt
styles/qwindowsvistastyle.dll
teampicker.exe
EOF
diff "$SCRATCH/want.list" "$SCRATCH/zip.list" >&2 || fail "the zip holds other files than the program needs"

# A fresh prefix of our own: no display for wine's own start, no Mono or
# Gecko prompts, no debug chatter.
export WINEPREFIX="$SCRATCH/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
stop_wine() { [ -z "$wineserver" ] || "$wineserver" -k 2>/dev/null || true; }
trap 'stop_wine; rm -rf "$SCRATCH"' EXIT
echo "-- wine: $("$wine" --version 2>/dev/null || echo '?')"
if ! (unset DISPLAY; timeout 180 "$wine" wineboot --init) >"$SCRATCH/wineboot.log" 2>&1; then
    cat "$SCRATCH/wineboot.log" >&2
    skip "wine cannot start here (wineboot failed), so the Windows tests cannot run"
fi
[ -z "$wineserver" ] || "$wineserver" -w 2>/dev/null || true
drive_c="$WINEPREFIX/drive_c"
winpath() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
# What the program keeps in the registry, if anything: Qt's file dialog writes
# under QtProject on Windows.
registry_clean() { ! "$wine" reg query 'HKCU\Software\QtProject' >/dev/null 2>&1; }

echo "-- the window tests, under wine and Qt's offscreen platform"
tests="$SCRATCH/tests"
cp -r "$dist/$name" "$tests"
cp "$qt/bin/Qt6Test.dll" "$tests/"
cp "$qt/plugins/platforms/qoffscreen.dll" "$tests/platforms/"
for t in "${targets[@]}"; do
    exe=$(find "$build" -name "$t.exe" -not -path "*/dist/*" | head -1)
    [ -n "$exe" ] || fail "no $t.exe"
    cp "$exe" "$tests/"
done
for row in "${window_tests[@]}"; do
    read -r t functions <<<"$row"
    code=0
    # Wine passes no QT_ variable to a Windows program: the platform goes as an argument.
    # shellcheck disable=SC2086
    # Its report into a file: what it prints does not come through wine's console.
    (cd "$tests" && timeout 300 "$wine" "./$t.exe" -platform offscreen $functions -o "$(winpath "$SCRATCH/$t.txt"),txt") \
        >"$SCRATCH/$t.log" 2>&1 || code=$?
    if [ "$code" -ne 0 ]; then
        cat "$SCRATCH/$t.log" >&2
        grep -av '^PASS' "$SCRATCH/$t.txt" >&2 || true
        fail "$t.exe under wine: exit code $code"
    fi
    echo "   $t: $(grep -a '^Totals' "$SCRATCH/$t.txt" | tr -d '\r')"
done
registry_clean || fail "the file dialogs left keys under HKCU\\Software\\QtProject"

start_xvfb
export QT_QPA_PLATFORM=xcb
start_openbox "$SCRATCH/openbox"
trap 'stop_wine; kill $OPENBOX_PID $XVFB_PID 2>/dev/null || true; rm -rf "$SCRATCH"' EXIT

# Waits up to a minute for a window with exactly this title: wine starts
# slowly on a busy machine. Prints its id.
wait_long() {
    local id
    for _ in $(seq 1 600); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) || true
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    echo "no window titled '$1' appeared" >&2
    return 1
}

# A small league with bytes a Windows editor would write (Windows-1252 é).
league_bytes() { printf 'Club Brugge\r\nSeraing\r\nStandard Li\xe8ge\r\nKV Oostende\r\n'; }
frozen="2026-12-21 20:15:03"

# Pick at the frozen instant, then Ctrl+C: prints the copied text (no CR).
# Tried again when nothing came (a click a busy wine missed); a second Pick at
# the same frozen instant draws the same.
# usage: pick_and_copy WINDOW
pick_and_copy() {
    local win=$1 text=""
    for _ in 1 2 3 4 5; do
        eval "$(xdotool getwindowgeometry --shell "$win")"
        xdotool windowactivate --sync "$win" 2>/dev/null || true
        xdotool mousemove --window "$win" $((300 + 48)) $((HEIGHT - 525 + 464 + 16)) click 1
        sleep 1
        xdotool key --clearmodifiers ctrl+c
        for _ in $(seq 1 15); do
            text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null | tr -d '\r') || true
            case $text in *fingerprint*) printf '%s\n' "$text"; return 0 ;; esac
            sleep 0.2
        done
    done
    printf '%s\n' "$text"
}

# Closes the main window with its Close button and waits for the program to end.
close_main() {
    local win=$1
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove --window "$win" $((528 + 48)) $((HEIGHT - 525 + 464 + 16)) click 1
    for _ in $(seq 1 100); do
        xdotool search --onlyvisible --name "^Veldor Team  Picker v2.0\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the main window is still there after Close"
}

echo "-- the Linux program's draw at $frozen, for comparison"
mkdir "$SCRATCH/linux"
league_bytes >"$SCRATCH/linux/three.lea"
cp "$source/data/readme.txt" "$SCRATCH/linux/"
(cd "$SCRATCH/linux" && LD_PRELOAD=$faketime FAKETIME="$frozen" TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 exec "$linux_program" three.lea) &
pid=$!
win=$(wait_long "Veldor Team  Picker v2.0") || fail "the Linux program shows no window"
linux_text=$(pick_and_copy "$win")
close_main "$win"
wait "$pid" || true
grep -q '^Drawn at 20:15:03.000 UTC$' <<<"$linux_text" || fail "the Linux draw is not at the frozen instant: $linux_text"

echo "-- the installer, silent, into the fresh prefix"
# Wine's own errors go to a log, shown with the exit code if it fails. A run
# that failed once in CI without a word is tried once more on a fresh
# wineserver, and says so; a second failure fails.
install_silently() {
    [ -z "$wineserver" ] || "$wineserver" -w 2>/dev/null || true
    WINEDEBUG=err+all,fixme-all timeout 300 "$wine" "$dist/$name-setup.exe" /S >"$SCRATCH/install-$1.log" 2>&1
}
install_failed() {
    echo "   the installer's exit code: $1 (NSIS: 1 cancelled, 2 aborted; 124 timed out); wine said:" >&2
    tail -n 40 "$SCRATCH/install-$2.log" >&2
    echo "   room where it installs: $(df -h --output=avail "$drive_c" | tail -n 1)" >&2
    ls -la "$drive_c/Program Files/Veldor Team Picker" >&2 2>/dev/null || true
}
code=0
install_silently 1 || code=$?
if [ "$code" -ne 0 ]; then
    install_failed "$code" 1
    echo "note: the silent install failed once (exit code $code); tried again" >&2
    "$wineserver" -k 2>/dev/null || true
    code=0
    install_silently 2 || code=$?
    [ "$code" -eq 0 ] || { install_failed "$code" 2; fail "the installer failed twice"; }
fi
installed="$drive_c/Program Files/Veldor Team Picker"
(cd "$installed" && find . -type f ! -name uninstall.exe | sed 's|^\./||' | LC_ALL=C sort) >"$SCRATCH/installed.list"
diff "$SCRATCH/want.list" "$SCRATCH/installed.list" >&2 || fail "the installer put other files than the zip holds"
cmp -s "$source/data/$LEAGUE" "$installed/$LEAGUE" || fail "the installed league is not the shipped one"
[ -f "$installed/uninstall.exe" ] || fail "no uninstaller"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Veldor Team Picker.lnk"
[ -f "$shortcut" ] || fail "no Start-menu shortcut"
link=$(strings -el "$shortcut")
# The working folder, as a string of its own (after its length).
grep -q 'C:\\Program Files\\Veldor Team Picker$' <<<"$link" ||
    fail "the shortcut does not start the program in its folder: $(tr '\n' ' ' <<<"$link")"
query() { "$wine" reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p'; }
[ "$(query 'HKLM\Software\Classes\.lea')" = VeldorTeamPicker.League ] || fail ".lea is not associated with the program"
[ "$(query 'HKLM\Software\Classes\VeldorTeamPicker.League\shell\open\command')" = \
  '"C:\Program Files\Veldor Team Picker\teampicker.exe" "%1"' ] || fail "the association does not open the program"
entry=$("$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VeldorTeamPicker' /v DisplayName 2>/dev/null) || true
grep -q 'Veldor Team Picker' <<<"$entry" || fail "no entry in Apps & features"

echo "-- a .lea file opened from the desktop: the installed program draws what the Linux program drew"
docs="$drive_c/users/Public/Documents"
mkdir -p "$docs"
league_bytes >"$docs/three.lea"
LD_PRELOAD=$faketime FAKETIME="$frozen" TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 \
    "$wine" start 'C:\users\Public\Documents\three.lea' >/dev/null 2>&1
win=$(wait_long "Veldor Team  Picker v2.0") || fail "opening a .lea file shows no program window"
xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1 && fail "an error box came up (readme.txt not found?)"
windows_text=$(pick_and_copy "$win")
[ "$windows_text" = "$linux_text" ] || {
    printf 'Linux:\n%s\nWindows:\n%s\n' "$linux_text" "$windows_text" >&2
    fail "the Windows program's draw differs from the Linux program's"
}
echo "   both copied: $(head -n 1 <<<"$windows_text") ... $(tail -n 1 <<<"$windows_text")"

# Load League, then Cancel: Qt's file dialog came and went.
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove --window "$win" $((414 + 48)) $((HEIGHT - 525 + 464 + 16)) click 1
dialog=$(wait_long "Open a League file") || fail "Load League shows no file dialog"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers Escape
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^Open a League file\$" >/dev/null 2>&1 || break
    sleep 0.1
done
close_main "$win"
"$wineserver" -w 2>/dev/null || true
registry_clean || fail "the program left keys under HKCU\\Software\\QtProject"

echo "-- the uninstaller, silent: what it installed goes, a league the user saved there stays"
printf 'My club\r\n' >"$installed/mine.lea"
timeout 120 "$wine" "$installed/uninstall.exe" /S || fail "the uninstaller failed"
# It runs on from a copy of itself: wait for it.
for _ in $(seq 1 300); do
    [ -e "$installed/uninstall.exe" ] || [ -e "$installed/teampicker.exe" ] || break
    sleep 0.2
done
left=$(cd "$installed" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "mine.lea " ] || fail "after uninstalling the folder holds: $left"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is still there"
for key in 'HKLM\Software\Classes\.lea' 'HKLM\Software\Classes\VeldorTeamPicker.League' \
    'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\VeldorTeamPicker'; do
    ! "$wine" reg query "$key" >/dev/null 2>&1 || fail "$key is still in the registry"
done

echo "-- the zip, unpacked anywhere: the program starts there with the league and readme beside it"
mkdir -p "$drive_c/Downloads"
unzip -q "$dist/$name.zip" -d "$drive_c/Downloads"
(cd "$drive_c/Downloads/$name" && LD_PRELOAD=$faketime FAKETIME="$frozen" TZ=UTC FAKETIME_DONT_FAKE_MONOTONIC=1 \
    exec "$wine" teampicker.exe) >/dev/null 2>&1 &
win=$(wait_long "Veldor Team  Picker v2.0") || fail "the unpacked program shows no window"
xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1 && fail "an error box came up (readme.txt not found?)"
zip_text=$(pick_and_copy "$win")
grep -q "^From 18 selected teams, fingerprint " <<<"$zip_text" || fail "the unpacked program did not draw from its league: $zip_text"
close_main "$win"

echo "-- --version: on the output it is given, else in a message box"
[ "$(cd "$drive_c/Downloads/$name" && "$wine" teampicker.exe --version | tr -d '\r')" = "Veldor Team Picker $version" ] ||
    fail "--version does not print the version"
(cd "$drive_c/Downloads/$name" && exec "$wine" teampicker.exe --version >&- 2>&-) &
pid=$!
box=$(wait_long "Veldor Team Picker") || fail "--version without an output shows no message box"
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
wait "$pid" || fail "--version from its message box: exit code $?"
echo "all Windows program checks passed"
