# SPDX-License-Identifier: GPL-3.0-or-later
# A desktop session of our own for the program tests: a private Xvfb, a
# private D-Bus session bus and the AT-SPI accessibility bus on it, so that
# the test client sees exactly one program. Sourced; everything it starts is
# stopped, by process id, when the sourcing script exits.
#
# Afterwards: DISPLAY, DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR and the Qt
# variables that turn the accessibility bridge on are exported, and
# SESSION_DIR is a scratch folder removed at the end.

# start_openbox, shared with the program tests.
. "$(dirname "${BASH_SOURCE[0]}")/../app/xvfb.sh"

# Debian's Python, where python3-pyatspi lives, whatever python3 is first in PATH.
PYTHON=/usr/bin/python3

# The test command installs what these tests use (scripts/packages.sh); a test
# run without it is skipped, not failed: ctest reads exit code 77 as skipped
# (SKIP_RETURN_CODE).
skip() { echo "SKIP: $*" >&2; exit 77; }
need() { command -v "$1" >/dev/null 2>&1 || skip "$1 is not installed (Debian package $2)"; }
need_python() {
    "$PYTHON" -c "$1" >/dev/null 2>&1 || skip "$PYTHON cannot $3 (Debian package $2)"
}

# What the session and its Python client use.
session_need() {
    need Xvfb xvfb
    need xdotool xdotool
    need dbus-daemon dbus-daemon
    need dbus-send dbus-bin
    [ -x /usr/libexec/at-spi-bus-launcher ] \
        || skip "/usr/libexec/at-spi-bus-launcher is not installed (Debian package at-spi2-core)"
    [ -x "$PYTHON" ] || skip "$PYTHON is not installed (Debian package python3)"
    need_python 'import gi' python3-gi "import gi"
    need_python 'import gi; gi.require_version("Atspi", "2.0")' gir1.2-atspi-2.0 "load the Atspi 2.0 typelib"
    need_python 'import pyatspi' python3-pyatspi "import pyatspi"
    need openbox openbox
    need wmctrl wmctrl
    need xprop x11-utils
}

session_pids=()
session_stop() {
    local pid
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        pid=${session_pids[i]}
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${session_pids[@]}"; do
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    done
    [ -n "${SESSION_DIR:-}" ] && rm -rf "$SESSION_DIR"
}

session_start() {
    SESSION_DIR=$(mktemp -d)
    trap session_stop EXIT
    mkdir -m 700 "$SESSION_DIR/run"
    export XDG_RUNTIME_DIR="$SESSION_DIR/run"

    # A server that named its display but does not answer on it (seen once
    # among many servers started at the same moment) is replaced by another.
    local fifo="$SESSION_DIR/displayfd" display= xvfb attempt
    for attempt in 1 2 3; do
        rm -f "$fifo"
        mkfifo "$fifo"
        # -noreset: by default the server resets when its last client leaves (the
        # xprop that checks it, or a program between two runs), and a client that
        # connects during the reset is refused ("Failed to open the display").
        Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$SESSION_DIR/xvfb.log" 2>&1 &
        xvfb=$!
        if read -r -t 20 display <"$fifo" && DISPLAY=":$display" xprop -root >/dev/null 2>&1; then
            session_pids+=("$xvfb")
            break
        fi
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
        display=
    done
    [ -n "$display" ] || { echo "Xvfb did not start:" >&2; cat "$SESSION_DIR/xvfb.log" >&2; return 1; }
    export DISPLAY=":$display"

    # The session bus, in the foreground of its own background job so that
    # its process id is the one we stop.
    local bus="$SESSION_DIR/bus"
    dbus-daemon --session --nofork --address="unix:path=$bus" >"$SESSION_DIR/dbus.log" 2>&1 &
    session_pids+=($!)
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
    for _ in $(seq 1 100); do [ -S "$bus" ] && break; sleep 0.05; done
    [ -S "$bus" ] || { echo "the D-Bus session bus did not start" >&2; return 1; }

    # The accessibility bus; it starts the registry on demand.
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$SESSION_DIR/atspi.log" 2>&1 &
    session_pids+=($!)
    local ok=
    for _ in $(seq 1 100); do
        if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
            >/dev/null 2>&1; then ok=1; break; fi
        sleep 0.1
    done
    [ -n "$ok" ] || { echo "the AT-SPI bus did not start" >&2; return 1; }

    export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
}

# A window manager on the session's display, so windows have a close
# control a test can work (wmctrl -c).
session_window_manager() {
    start_openbox "$SESSION_DIR/openbox" || return 1
    session_pids+=("$OPENBOX_PID")
}

# Runs a Python check against the program running as PID, then expects the
# program to have ended by itself with exit code 0 (the check closes it).
# usage: check_program PID CHECK.py ARGS...
check_program() {
    local pid=$1 check=$2 code=0 status
    shift 2
    PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$(dirname "$check")" "$PYTHON" "$check" "$@" || code=$?
    if [ "$code" -ne 0 ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        sed 's/^/program: /' "$SESSION_DIR/program.log" >&2
        return "$code"
    fi
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid"
        echo "FAIL: the program still runs after Close" >&2
        return 1
    fi
    wait "$pid" && status=0 || status=$?
    [ "$status" -eq 0 ] || { sed 's/^/program: /' "$SESSION_DIR/program.log" >&2; echo "FAIL: exit code $status" >&2; return 1; }
}
