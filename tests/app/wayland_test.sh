#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs wayland_test (every window on Qt's Wayland platform) under weston
# and reads the protocol it spoke (WAYLAND_DEBUG): every window
# but the main one names the main window as its parent (set_parent), and a
# window of fixed size says so (set_min_size = set_max_size).
# usage: wayland_test.sh WAYLAND_TEST
set -euo pipefail
test_program=$1
command -v weston >/dev/null 2>&1 || { echo "SKIP: weston is not installed"; exit 77; }
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 ||
    { echo "SKIP: Qt's Wayland platform is not installed (Debian package qt6-wayland)"; exit 77; }

fail() { echo "FAIL: $*" >&2; exit 1; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=
# weston goes before its X server: without it, weston's X11 backend spins at
# a full core, and it no longer answers SIGTERM.
cleanup() {
    if [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null; then
        for _ in $(seq 1 50); do
            kill -0 "$weston_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT

# Its X11 backend, in a private Xvfb: unlike the headless one it has a seat
# (a keyboard and a pointer), as every desktop has, without which Qt 6.4
# crashes drawing a text cursor.
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
start_xvfb
export XDG_RUNTIME_DIR=$runtime
socket=wayland-test
weston --backend=x11-backend.so --socket="$socket" --width=1280 --height=1024 --idle-time=0 \
    >"$runtime/weston.log" 2>&1 &
weston_pid=$!
# It takes clients once its shell is up; the socket comes first.
for _ in $(seq 1 200); do
    grep -q "launching '.*weston-desktop-shell'" "$runtime/weston.log" 2>/dev/null && [ -S "$runtime/$socket" ] && break
    kill -0 "$weston_pid" 2>/dev/null || { cat "$runtime/weston.log" >&2; fail "weston did not start"; }
    sleep 0.1
done
[ -S "$runtime/$socket" ] || { cat "$runtime/weston.log" >&2; fail "weston did not start"; }

log=$runtime/protocol.log
status=0
# Under the sanitizers, no leak check: Qt's Wayland platform keeps what it
# allocated for the compositor's globals to the end (its leaks, not ours);
# addresses and undefined behaviour are still checked.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 timeout 150 "$test_program" 2>"$log" || status=$?
# The test's own lines, without the protocol around them.
grep -v '^\[' "$log" | grep -v '^window ' || true
[ "$status" -eq 0 ] || { grep -i 'error' "$log" | grep -v '^\[.*->' | tail -5 >&2; fail "wayland_test ended with $status"; }

# Windows are told apart by their titles (set_title), which the test names;
# a parent is the window its toplevel was when set_parent named it. A
# window's last limits are the ones it is left with, after maximising and
# back. Windows of fixed size: Main, changeform, MessageBox.
python3 - "$log" <<'PY'
import re, sys
made = re.compile(r'-> xdg_surface@\d+\.get_toplevel\(new id xdg_toplevel@(\d+)\)')
call = re.compile(r'-> xdg_toplevel@(\d+)\.(set_title|set_parent|set_min_size|set_max_size|destroy)\((.*)\)')
fixed = {"Main", "changeform", "MessageBox"}
names = {}       # title -> objectName, as the test announced them
live = {}        # id -> the toplevel it is now
toplevels = []
for line in open(sys.argv[1], errors="replace"):
    if line.startswith("window "):
        name, title = line[len("window "):].rstrip("\n").split("\t", 1)
        names[title] = name
        continue
    m = made.search(line)
    if m:
        live[m.group(1)] = {"title": None, "parent": "none", "min": None, "max": None}
        toplevels.append(live[m.group(1)])
        continue
    m = call.search(line)
    if not m or m.group(1) not in live:
        continue
    t, what, args = live[m.group(1)], m.group(2), m.group(3)
    if what == "destroy":
        del live[m.group(1)]
    elif what == "set_title":
        t["title"] = args.strip('"')
    elif what == "set_parent":
        p = re.match(r'xdg_toplevel@(\d+)', args)
        t["parent"] = (live[p.group(1)]["title"] if p and p.group(1) in live else "none")
    else:
        t["min" if what == "set_min_size" else "max"] = args
main_title = next((title for title, name in names.items() if name == "Main"), None)
failures, seen = [], set()
for t in toplevels:
    name = names.get(t["title"])
    if name is None:
        continue
    seen.add(name)
    if name != "Main" and t["parent"] != main_title:
        failures.append("%s: parent %r, want the main window %r" % (name, t["parent"], main_title))
    if name in fixed and (t["min"] is None or t["min"] != t["max"]):
        failures.append("%s: set_min_size(%s), set_max_size(%s): not fixed" % (name, t["min"], t["max"]))
for need in ["Main", "Help", "Infoform", "changeform", "MessageBox", "TextDialog", "RevealWindow"]:
    if need not in seen:
        failures.append("no toplevel seen for " + need)
for f in failures:
    print("FAIL: " + f, file=sys.stderr)
print("%d toplevels read from the protocol: %s" % (len(toplevels), ", ".join(sorted(seen))))
sys.exit(1 if failures else 0)
PY
