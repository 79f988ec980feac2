#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program in a real X window and uses it as a person would.
# usage: startup_test.sh PROGRAM DATA_DIR
set -euo pipefail
program=$1
data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
start_xvfb
export QT_QPA_PLATFORM=xcb

fail() { echo "FAIL: $*" >&2; exit 1; }

# Clicks the main window's Close button, at 528,464 (97 x 33) of the client
# area below the menu bar, and expects the program to end with code 0.
# usage: close_and_expect_exit WINDOW PID MESSAGE_IF_IT_RUNS_ON
close_and_expect_exit() {
    local win=$1 pid=$2 code
    eval "$(xdotool getwindowgeometry --shell "$win")"
    xdotool mousemove --window "$win" $((528 + 48)) $((HEIGHT - 525 + 464 + 16)) click 1
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "$3"; }
    wait "$pid" && code=0 || code=$?
    [ "$code" -eq 0 ] || fail "exit code $code"
}

echo "-- with its files: the main window comes up under its caption and Close ends it"
work=$(mktemp -d)
cp "$data/belgium first division.lea" "$data/readme.txt" "$work/"
(cd "$work" && exec "$program") &
pid=$!
win=$(wait_window "Veldor Team  Picker v2.0") || fail "main window not shown"
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" -eq 778 ] || fail "window width $WIDTH, want 778"
menu=$((HEIGHT - 525))
[ "$menu" -gt 0 ] || fail "no room for the menu bar above the 778x525 client area (height $HEIGHT)"
# A task bar shows the application's title; the caption stays as it is.
for property in WM_ICON_NAME _NET_WM_ICON_NAME; do
    name=""
    for _ in $(seq 1 50); do
        name=$(xprop -id "$win" "$property" | sed -n 's/^[^=]*= "\(.*\)"$/\1/p')
        [ -n "$name" ] && break
        sleep 0.1
    done
    [ "$name" = "Veldor Team Picker" ] || fail "$property is '$name', want 'Veldor Team Picker'"
done
xprop -id "$win" _NET_WM_NAME | grep -qx '_NET_WM_NAME(UTF8_STRING) = "Veldor Team  Picker v2.0"' \
    || fail "the caption changed: $(xprop -id "$win" _NET_WM_NAME)"
close_and_expect_exit "$win" "$pid" "program still running after Close"
rm -rf "$work"

echo "-- the command line: --help and --version on stdout, a wrong one on stderr; no window either way"
work=$(mktemp -d)
cp "$data/belgium first division.lea" "$data/readme.txt" "$work/"
# name | arguments | exit code | first line of stdout | first line of stderr
cases=(
    "help|--help|0|Usage: teampicker [LEAGUE]|"
    "short help|-h|0|Usage: teampicker [LEAGUE]|"
    "version|--version|0|Veldor Team Picker @VERSION@|"
    "unknown option|--frobnicate|2||teampicker: unknown option '--frobnicate'"
    "Qt's own options are not the program's|-reverse -qwindowtitle Hello|2||teampicker: unknown option '-reverse'"
    "two leagues|a.lea b.lea|2||teampicker: one league at a time: 'b.lea' is one too many"
)
version=$(sed -n 's/^project(VeldorTeamPicker VERSION \([0-9.]*\).*/\1/p' "$data/../CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
for row in "${cases[@]}"; do
    IFS='|' read -r name args want_code want_out want_err <<<"$row"
    want_out=${want_out//@VERSION@/$version}
    code=0
    # shellcheck disable=SC2086 # the arguments are split on purpose
    (cd "$work" && exec "$program" $args) >"$work/out" 2>"$work/err" &
    pid=$!
    wait "$pid" || code=$?
    [ "$code" -eq "$want_code" ] || fail "$name: exit code $code, want $want_code"
    [ "$(head -n 1 "$work/out")" = "$want_out" ] || fail "$name: stdout starts '$(head -n 1 "$work/out")'"
    [ "$(head -n 1 "$work/err")" = "$want_err" ] || fail "$name: stderr starts '$(head -n 1 "$work/err")'"
    # The usage follows a mistake, on stderr.
    if [ "$want_code" -eq 2 ]; then
        sed -n 2p "$work/err" | grep -qx 'Usage: teampicker \[LEAGUE\]' || fail "$name: no usage on stderr"
    fi
    xdotool search --name "Veldor Team  Picker v2.0" >/dev/null 2>&1 && fail "$name: a window was made"
    xdotool search --name "Hello" >/dev/null 2>&1 && fail "$name: a window took the caption from -qwindowtitle"
done
# No display at all is needed to answer them.
(cd "$work" && DISPLAY= exec "$program" --version) >/dev/null || fail "--version needs a display"
rm -rf "$work"

echo "-- without its files: the open dialog, then the help text box, then the main window"
work=$(mktemp -d)
(cd "$work" && exec "$program") &
pid=$!
dialog=$(wait_window "Open a League file") || fail "open dialog not shown first"
xdotool search --onlyvisible --name "^Veldor Team  Picker v2.0\$" >/dev/null 2>&1 \
    && fail "main window shown before the open dialog was answered"
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
# The key release may find the window gone already.
xdotool key --window "$dialog" Escape || true
box=$(wait_window "Error") || fail "no 'Can't open readme.txt' box after the dialog"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key --window "$box" Return || true
win=$(wait_window "Veldor Team  Picker v2.0") || fail "main window not shown after the box"
close_and_expect_exit "$win" "$pid" "program still running after Close"
rm -rf "$work"
echo "all program checks passed"
