#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up in instructions, which repeat from run to run on a busy machine
# where wall times do not: callgrind counts the program (in a copy of data/)
# and the one-line and empty minimal windows, each from its start until it
# idles after its first frame, under a private Xvfb with no window manager.
# Builds Release in build-bench first. With --keep DIR the callgrind files
# stay in DIR for callgrind_annotate.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"
"$root/scripts/deps.sh" "${TEST_PACKAGES[@]}" valgrind libbenchmark-dev libx11-dev
keep=""
if [ "${1:-}" = "--keep" ]; then keep=$2; mkdir -p "$keep"; fi

build="$root/build-bench"
log="$build/build.log"
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTEAMPICKER_BENCH=ON &&
       cmake --build "$build" -j"${JOBS:-$(nproc)}" --target teampicker minimal_window -- --no-print-directory -s; } \
       >"$log" 2>&1; then
    cat "$log" >&2
    echo "error: the programs did not build (see above)" >&2
    exit 1
fi

. "$root/tests/app/xvfb.sh"
start_xvfb
work=$(mktemp -d)
trap 'kill $XVFB_PID 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$root/data/belgium first division.lea" "$root/data/readme.txt" "$work/"
cd "$work"

# Counts one start: until the first window is mapped, then five seconds for
# the first frame and idling (valgrind runs the program some 50 times slower).
count() {
    local name=$1 out=$work/$1.callgrind pid
    shift
    QT_QPA_PLATFORM=xcb LANG=C.UTF-8 QT_FONT_DPI=96 \
        valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 600); do
        xdotool search --onlyvisible --name . >/dev/null 2>&1 && break
        sleep 0.1
    done
    sleep 5
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" || true
    [ -n "$keep" ] && cp "$out" "$keep/"
    callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ {gsub(",", "", $1); print $1}'
}

program=$(count program "$build/app/teampicker")
text=$(count one-line "$build/bench/minimal_window" text)
empty=$(count empty "$build/bench/minimal_window")
awk -v p="$program" -v t="$text" -v e="$empty" 'BEGIN {
    printf "Start-up instructions, start to idle after the first frame:\n"
    printf "  program %.1f M, one-line window %.1f M, empty window %.1f M\n", p / 1e6, t / 1e6, e / 1e6
    printf "  program %.2fx the one-line window (%.1f M more)\n", p / t, (p - t) / 1e6
}'
