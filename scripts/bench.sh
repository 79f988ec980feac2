#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Release in build-bench, and runs every
# benchmark: league loads and saves, the draw, the main window with a million
# names, peak memory and start-up under a private Xvfb, list selections with
# and without the accessibility bridge, the file dialogs. Prints the figures and
# their ratios to `LC_ALL=C sort -f` on the same file; the summary is also kept
# in build-bench/summary.md. Extra arguments go to the benchmark program
# (e.g. --benchmark_filter=load --startup-runs=31).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"
. "$root/scripts/jobs.sh"
"$root/scripts/deps.sh" "${TEST_PACKAGES[@]}" libbenchmark-dev libx11-dev coreutils

build="$root/build-bench"
log="$build/build.log"
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DTEAMPICKER_BENCH=ON &&
       cmake --build "$build" -j"$JOBS" --target teampicker_bench selection_bench dialog_bench -- --no-print-directory -s; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "error: the benchmarks did not build (see above)" >&2
    exit 1
fi

. "$root/tests/app/xvfb.sh"
start_xvfb

cd "$build"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 QT_FONT_DPI=96
"$build/bench/teampicker_bench" --data="$build/bench-data" "$@" | tee "$build/results.txt"
# List selections with the accessibility bridge off, then on: an AT-SPI bus in
# a session of its own, as under a screen reader.
{
    echo
    "$build/bench/selection_bench"
    echo
    (. "$root/tests/e2e/session.sh" && session_start && "$build/bench/selection_bench")
    # The file dialogs, first shown and shown again.
    echo
    "$build/bench/dialog_bench"
} | tee -a "$build/results.txt"
sed -n '/^## Summary/,$p' "$build/results.txt" >"$build/summary.md"
