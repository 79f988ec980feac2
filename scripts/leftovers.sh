#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Finds what the tests left running: servers, compositors, window managers,
# screen readers and programs started by a test that outlived it. One left
# behind keeps a core busy (a compositor that lost its display spins) or a
# display taken for the rest of the run, and hides in a green run.
#   leftovers.sh before FILE   notes what runs now
#   leftovers.sh after FILE    waits up to 10 s for anything new to end; what
#                              is left is listed, stopped, and the exit code is 1
set -euo pipefail
watched='^(weston|weston-keyboard|weston-desktop-|Xvfb|Xwayland|openbox|orca|at-spi-bus-laun|at-spi2-registr|dbus-daemon|wineserver|teampicker|veldor-team-pic|xclip)$'
now() { pgrep "$watched" 2>/dev/null | sort || true; }
case ${1:-} in
before) now >"$2" ;;
after)
    left=
    for _ in $(seq 1 100); do
        left=$(now | comm -13 "$2" -)
        [ -n "$left" ] || exit 0
        sleep 0.1
    done
    echo "error: the tests left these running:" >&2
    ps -o pid,etime,args -p "$(paste -sd, <<<"$left")" >&2 || true
    # shellcheck disable=SC2086  # one pid a line
    kill -9 $left 2>/dev/null || true
    exit 1
    ;;
*) echo "usage: leftovers.sh before|after FILE" >&2; exit 2 ;;
esac
