#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under a real window manager (openbox in Xvfb): where the
# frames of its windows land, that the main window maximises but does not
# resize by dragging, and that message boxes are centred by their frame
# with no minimise or maximise buttons. Frames are read as the window
# manager publishes them (_NET_FRAME_EXTENTS) around the client window.
# usage: window_manager_test.sh PROGRAM DATA_DIR
set -euo pipefail
program=$1
data=$2
for tool in openbox wmctrl xprop xwininfo xdotool; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
start_xvfb
export QT_QPA_PLATFORM=xcb

fail() { echo "FAIL: $*" >&2; exit 1; }

scratch=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

start_openbox "$scratch/openbox" || fail "openbox did not start"
pids+=("$OPENBOX_PID")

# "left right top bottom" of a client window's frame.
extents() {
    local e
    for _ in $(seq 1 50); do
        e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
        [ -n "$e" ] && { echo "$e"; return 0; }
        sleep 0.1
    done
    fail "no _NET_FRAME_EXTENTS on window $1"
}
# Sets X Y W H of a window's client area on the screen.
client() {
    local info
    info=$(xwininfo -id "$1")
    X=$(awk '/Absolute upper-left X/{print $4}' <<<"$info")
    Y=$(awk '/Absolute upper-left Y/{print $4}' <<<"$info")
    W=$(awk '/Width:/{print $2}' <<<"$info")
    H=$(awk '/Height:/{print $2}' <<<"$info")
}
# Sets FX FY FW FH: the frame, border and caption included.
frame() {
    local l r t b
    read -r l r t b <<<"$(extents "$1")"
    client "$1"
    FX=$((X - l)) FY=$((Y - t)) FW=$((W + l + r)) FH=$((H + t + b))
}
# Waits until the frame of window $1 stands at $2,$3.
frame_at() {
    for _ in $(seq 1 50); do
        frame "$1"
        [ "$FX" -eq "$2" ] && [ "$FY" -eq "$3" ] && return 0
        sleep 0.1
    done
    fail "$4: frame at $FX,$FY, want $2,$3"
}
# The frame of a box centred on the screen (no panels: the work area is the screen).
centred() {
    local sw sh
    read -r sw sh <<<"$(xwininfo -root | awk '/Width:/{w=$2}/Height:/{h=$2}END{print w, h}')"
    for _ in $(seq 1 50); do
        frame "$1"
        local dx=$((2 * FX + FW - sw)) dy=$((2 * FY + FH - sh))
        [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] && return 0
        sleep 0.1
    done
    fail "$2: frame $FW x $FH at $FX,$FY is not centred on the $sw x $sh screen"
}
allowed() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS; }
# The window asks for no minimise or maximise buttons (the Motif hints
# every X window manager reads: flags, functions, decorations) and the
# window manager offers no maximising.
no_min_max() {
    local hints flags functions decorations
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ',')
    read -r flags functions decorations _ <<<"$hints"
    [ -n "$decorations" ] || fail "$2 sets no Motif hints"
    (( (flags & 2) && !(decorations & 0x60) )) || fail "$2 asks for minimise or maximise buttons: $hints"
    (( !(flags & 1) || !(functions & 0x18) )) || fail "$2 can be minimised or maximised: $hints"
    allowed "$1" | grep -q MAXIMIZE && fail "$2 can be maximised: $(allowed "$1")"
    return 0
}
# Waits up to 3 s for the client area to be back at its own size; sets W, H.
wait_normal_size() {
    for _ in $(seq 1 30); do
        client "$1"
        [ "$W" -eq 778 ] && [ "$H" -eq "$normal_h" ] && break
        sleep 0.1
    done
}
# Maximises the window and waits up to 5 s for it to grow; sets W, H.
maximise() {
    wmctrl -i -r "$1" -b add,maximized_vert,maximized_horz
    for _ in $(seq 1 50); do
        client "$1"
        [ "$W" -gt 778 ] && break
        sleep 0.1
    done
}
key() { xdotool windowactivate --sync "$1" 2>/dev/null || true; shift; xdotool key --delay 80 "$@"; }
# Keys on window $1 that should show a window titled $2; prints its id. A
# busy machine may lose the first keys to a menu bar not yet active, so the
# keys are tried again a few times after closing any menu left open.
open_by_keys() {
    local on=$1 title=$2 id
    shift 2
    for _ in 1 2 3; do
        key "$on" "$@"
        for _ in $(seq 1 30); do
            id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1) || true
            [ -n "$id" ] && { echo "$id"; return 0; }
            sleep 0.1
        done
        key "$on" Escape Escape
    done
    return 1
}

work="$scratch/work"
mkdir "$work"
cp "$data/belgium first division.lea" "$data/readme.txt" "$work/"
(cd "$work" && exec "$program") >"$scratch/program.log" 2>&1 &
pid=$!
pids+=("$pid")

echo "-- the main window's frame at -2,25"
main=$(wait_window "Veldor Team  Picker v2.0") || { cat "$scratch/openbox.log" "$scratch/program.log" >&2; fail "main window not shown"; }
frame_at "$main" -2 25 "main window"
client "$main"
[ "$W" -eq 778 ] || fail "main window client width $W, want 778"
normal_h=$H
menu=$((H - 525))

echo "-- the league editor's frame at 200,109"
editor=$(open_by_keys "$main" "Create/Change League file" alt Down Down Return) \
    || fail "League > Change/Create did not show the editor"
frame_at "$editor" 200 109 "league editor"
client "$editor"
[ "$W" -eq 379 ] || fail "editor client width $W, want 379"

echo "-- the editor belongs to the main window, and stays above it after a click on it"
transient=$(xprop -id "$editor" WM_TRANSIENT_FOR | sed -n 's/.*window id # *//p')
[ "$((transient))" -eq "$((main))" ] || fail "the editor is transient for '$transient', want the main window $main"
# 0 when window $1 lies above window $2 (the stacking list runs bottom to top).
above() {
    local i=0 at_a=0 at_b=0 id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# *//p' | tr -d ','); do
        i=$((i + 1))
        [ "$((id))" -eq "$(($1))" ] && at_a=$i
        [ "$((id))" -eq "$(($2))" ] && at_b=$i
    done
    [ "$at_a" -gt 0 ] && [ "$at_b" -gt 0 ] && [ "$at_a" -gt "$at_b" ]
}
above "$editor" "$main" || fail "the editor opened below the main window"
# Right of the editor, on the main window's client area.
xdotool mousemove --window "$main" 700 300 click 1
# The window manager has handled the click once it has made the main window active.
for _ in $(seq 1 30); do
    [ "$(( $(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# *//p') ))" -eq "$((main))" ] && break
    sleep 0.1
done

above "$editor" "$main" || fail "a click on the main window raised it over its modal editor"

echo "-- the save question is centred by its frame and offers no minimise or maximise"
wmctrl -i -c "$editor"  # its close control
box=$(wait_window "Confirm") || fail "closing the editor did not ask"
centred "$box" "the save question"
no_min_max "$box" "the save question"
key "$box" n
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^Create/Change League file\$" >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name "^Create/Change League file\$" >/dev/null 2>&1 && fail "No did not close the editor"

echo "-- the help window: 736 x 450 with its frame, centred the first time"
help=$(open_by_keys "$main" "Help" alt Right Down Return) || fail "Info > Help did not show the help window"
centred "$help" "the help window"
[ "$FW" -eq 736 ] && [ "$FH" -eq 450 ] || fail "the help window is $FW x $FH with its frame, want 736 x 450"
key "$help" alt+c
for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name "^Help\$" >/dev/null 2>&1 || break
    sleep 0.1
done

echo "-- the About box is centred by its frame too"
box=$(open_by_keys "$main" "Information" alt Right Down Down Down Return) || fail "Info > About ... showed no box"
centred "$box" "the About box"
no_min_max "$box" "the About box"
key "$box" Return

echo "-- the main window does not resize by dragging its corner"
frame "$main"
xdotool mousemove $((FX + FW - 1)) $((FY + FH - 1)) mousedown 1 sleep 0.2 \
    mousemove $((FX + FW + 60)) $((FY + FH + 40)) sleep 0.2 mouseup 1
sleep 0.5
wait_normal_size "$main"
[ "$W" -eq 778 ] && [ "$H" -eq "$normal_h" ] || fail "dragging the corner resized the window to $W x $H"

echo "-- but it maximises, its controls where they were"
allowed "$main" | grep -q MAXIMIZE || fail "the main window cannot be maximised: $(allowed "$main")"
maximise "$main"
[ "$W" -gt 778 ] || fail "maximising left the window $W x $H"

echo "-- restored, the frame is back at -2,25 at its own size"
wmctrl -i -r "$main" -b remove,maximized_vert,maximized_horz
frame_at "$main" -2 25 "restored main window"
wait_normal_size "$main"
[ "$W" -eq 778 ] && [ "$H" -eq "$normal_h" ] || fail "restored, the window is $W x $H"
maximise "$main"
# The Close button at 528,464 (97 x 33) of the client area ends the program.
xdotool mousemove --window "$main" $((528 + 48)) $((menu + 464 + 16)) click 1
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Close is not where it was: the program still runs"
wait "$pid" && code=0 || code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
echo "all window manager checks passed"
