# SPDX-License-Identifier: GPL-3.0-or-later
# Starts a private Xvfb and exports DISPLAY; sourced by the program tests.
# The server is stopped when the sourcing script exits.
start_xvfb() {
    local fifo dir
    dir=$(mktemp -d)
    fifo="$dir/displayfd"
    # A server that named its display but does not answer on it is replaced by another.
    local attempt
    display=
    for attempt in 1 2 3; do
        rm -f "$fifo"
        mkfifo "$fifo"
        # -noreset: by default the server resets when its last client leaves (the
        # xprop that checks it, or a program between two runs), and a client that
        # connects during the reset is refused ("Failed to open the display").
        Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
        XVFB_PID=$!
        read -r -t 20 display <"$fifo" && DISPLAY=":$display" xprop -root >/dev/null 2>&1 && break
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        display=
    done
    rm -rf "$dir"
    [ -n "$display" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$display"
    # After what the script already stops on exit, not in its place: a
    # compositor or window manager left running loses its display and spins.
    local before=
    eval "before=$(trap -p EXIT | sed -n "s/^trap -- \(.*\) EXIT\$/\1/p")"
    # shellcheck disable=SC2064  # the server's pid is fixed now
    trap "${before:+$before; }kill $XVFB_PID 2>/dev/null || true" EXIT
}

# Waits until a window with exactly this title is mapped; prints its id.
wait_window() {
    local title=$1 id
    for _ in $(seq 1 100); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -1) || true
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    echo "no window titled '$title' appeared" >&2
    return 1
}

# Starts openbox with its stock settings on $DISPLAY, whatever the user has
# configured, keeping its settings and log in DIR; its process id goes to
# OPENBOX_PID, for the caller to stop. Returns once it manages windows, or
# fails after 30 s, or as soon as it dies, showing its log.
# usage: start_openbox DIR
start_openbox() {
    local dir=$1 attempt
    mkdir -p "$dir/config" "$dir/cache"
    # Before the server ran with -noreset, openbox now and then could not open
    # a display that had just answered; should that still happen, it is
    # started again, up to three times.
    for attempt in 1 2 3; do
        XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" openbox --sm-disable >"$dir/openbox.log" 2>&1 &
        OPENBOX_PID=$!
        # It announces itself before it manages windows; the work area comes last.
        for _ in $(seq 1 300); do
            if xprop -root _NET_WORKAREA 2>/dev/null | grep -q '='; then
                sleep 0.5
                return 0
            fi
            kill -0 "$OPENBOX_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$OPENBOX_PID" 2>/dev/null && break  # alive but not managing: no second try
        grep -q "Failed to open the display" "$dir/openbox.log" || break
        sleep 0.5
    done
    echo "openbox did not start:" >&2
    cat "$dir/openbox.log" >&2
    return 1
}
