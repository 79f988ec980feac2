#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a new user gets it: built with CPack, unpacked, and
# started from its menu entry's Exec line in a fresh home folder; then used
# from start to finish in a real X window (see installed_program_check.py).
# usage: installed_program_test.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1 build=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/session.sh"
session_need
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
session_start

fail() { echo "FAIL: $*" >&2; exit 1; }

echo "-- the package, unpacked"
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$SESSION_DIR/deb" >"$SESSION_DIR/cpack.log" 2>&1 \
    || { cat "$SESSION_DIR/cpack.log" >&2; fail "cpack"; }
debs=("$SESSION_DIR"/deb/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "want one .deb, got: ${debs[*]}"
root="$SESSION_DIR/root"
dpkg-deb -x "${debs[0]}" "$root"

# The menu entry's command, as a desktop runs it: Exec without field codes,
# found in PATH.
entry="$root/usr/share/applications/org.example.VeldorTeamPicker.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
read -r -a command <<<"${exec_line//%[fFuUik]/}"
[ ${#command[@]} -ge 1 ] || fail "no Exec line in $entry"
export PATH="$root/usr/bin:$PATH"
command -v "${command[0]}" >/dev/null || fail "${command[0]} of the Exec line is not in PATH"

# A user who has never set anything up.
export HOME="$SESSION_DIR/home"
mkdir "$HOME"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME
mkdir "$HOME/leagues"
league="$HOME/leagues/north.lea"
printf '%s\r\n' "Sunderland" "Newcastle" "Middlesbrough" "Carlisle" "Hartlepool" "Darlington" >"$league"

echo "-- started from the menu entry: ${command[*]}"
(cd / && exec "${command[@]}") >"$SESSION_DIR/program.log" 2>&1 &
pid=$!

check_program "$pid" "$here/installed_program_check.py" \
    "$HOME" "$league" "$root/usr/share/veldor-team-picker/belgium first division.lea"

echo "-- nothing stored after Load, Cancel, Save: no settings file, only the user's folder and the readme stamp"
[ ! -e "$HOME/.config/QtProject.conf" ] || fail "Qt's dialog wrote $HOME/.config/QtProject.conf"
stored=$(cd "$HOME" && find . -type f ! -path './Veldor Team Picker/*' ! -path './leagues/*' \
    ! -path './.local/state/veldor-team-picker/readme.txt' ! -path './.cache/*' | sort)
[ -z "$stored" ] || fail "files written in the home folder: $stored"

echo "-- opened on a league, as a file manager opens one: Exec with the file for %f"
other="$HOME/leagues/north east.lea"
printf '%s\r\n' "Blyth Spartans" "Gateshead" "Whitley Bay" >"$other"
read -r -a with_file <<<"${exec_line//%f/@FILE@}"
for i in "${!with_file[@]}"; do [ "${with_file[i]}" = @FILE@ ] && with_file[i]=$other; done
[[ " ${with_file[*]} " == *" $other "* ]] || fail "the Exec line '$exec_line' takes no file"
(cd / && exec "${with_file[@]}") >"$SESSION_DIR/program.log" 2>&1 &
pid=$!
check_program "$pid" "$here/installed_league_check.py" "$other"
echo "the installed program works from start to finish"
