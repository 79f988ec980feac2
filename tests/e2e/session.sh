# A desktop session of our own for the program tests: a private Xvfb, a
# private D-Bus session bus and the AT-SPI accessibility bus on it, so that
# the test client sees exactly one program. Sourced; everything it starts is
# stopped, by process id, when the sourcing script exits.
#
# Afterwards: DISPLAY, DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR and the Qt
# variables that turn the accessibility bridge on are exported, and
# SESSION_DIR is a scratch folder removed at the end.

# The Debian packages the session and its Python client need.
SESSION_PACKAGES=(xvfb xauth xdotool dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0 python3-pyatspi
                  openbox wmctrl x11-utils)
# Debian's Python, where python3-pyatspi lives, whatever python3 is first in PATH.
PYTHON=/usr/bin/python3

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

    local fifo="$SESSION_DIR/displayfd" display
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >"$SESSION_DIR/xvfb.log" 2>&1 &
    session_pids+=($!)
    read -r -t 20 display <"$fifo" || { echo "Xvfb did not start" >&2; return 1; }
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

# A window manager on the session's display (openbox with its stock settings),
# so windows have a close control a test can work (wmctrl -c).
session_window_manager() {
    mkdir -p "$SESSION_DIR/openbox/config" "$SESSION_DIR/openbox/cache"
    XDG_CONFIG_HOME="$SESSION_DIR/openbox/config" XDG_CACHE_HOME="$SESSION_DIR/openbox/cache" \
        openbox --sm-disable >"$SESSION_DIR/openbox.log" 2>&1 &
    session_pids+=($!)
    # It announces itself before it manages windows; the work area comes last.
    for _ in $(seq 1 300); do
        xprop -root _NET_WORKAREA 2>/dev/null | grep -q '=' && break
        sleep 0.1
    done
    xprop -root _NET_WORKAREA 2>/dev/null | grep -q '=' \
        || { echo "openbox did not start:" >&2; cat "$SESSION_DIR/openbox.log" >&2; return 1; }
    sleep 0.5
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
    [ "$status" -eq 0 ] || { echo "FAIL: exit code $status" >&2; return 1; }
}
