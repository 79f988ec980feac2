#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes every file reader for SECONDS seconds (default 60), all targets at
# once, spread over JOBS cores (all of them unless JOBS or
# CMAKE_BUILD_PARALLEL_LEVEL says otherwise), in a build without sanitizers
# (ten times the executions); then replays every input kept, the seeds included,
# under AddressSanitizer and UndefinedBehaviorSanitizer. New inputs go to
# build-fuzz/corpus, crashes to build-fuzz/artifacts; the seeds in
# fuzz/corpus are only read. Prints executions per target and per worker
# second; exits 1 when a target found a crash, a leak or a broken property.
#   scripts/fuzz.sh 600          ten minutes
#   FUZZ_JOBS=3 scripts/fuzz.sh  three processes per target
#   FUZZ_TARGETS=league_reader scripts/fuzz.sh 600    one target only
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
. "$root/scripts/jobs.sh"
"$root/scripts/deps.sh" cmake make clang libclang-rt-14-dev

build="$root/build-fuzz"
checked="$root/build-fuzz-asan"
configure() {
    CXX=clang++ cmake -S "$root" -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEAMPICKER_GUI=OFF \
        -DBUILD_TESTING=OFF -DTEAMPICKER_FUZZ=ON -DTEAMPICKER_SANITIZE="$2" -DTEAMPICKER_WERROR=ON >/dev/null
    cmake --build "$1" -j"$JOBS" -- --no-print-directory -s >/dev/null
}
configure "$build" ""
configure "$checked" address,undefined

read -r -a targets <<<"${FUZZ_TARGETS:-league_reader list_roundtrip help_text copied_draw}"
jobs=${FUZZ_JOBS:-$(( JOBS / ${#targets[@]} ))}
[ "$jobs" -ge 1 ] || jobs=1

# Short inputs run fastest and cover as much: the list readers spell long
# names short (fuzz/check.h), the help text's limits are larger.
maxLen() {
    case $1 in
        help_text) echo 16384 ;;
        *) echo 1024 ;;
    esac
}

pids=()
for t in "${targets[@]}"; do
    logs="$build/logs/$t"
    mkdir -p "$build/corpus/$t" "$build/artifacts/$t" "$logs"
    rm -f "$logs"/fuzz-*.log "$logs"/replay.log "$build/artifacts/$t"/*
    # Workers share the first corpus folder and pick up each other's finds.
    (cd "$logs" && exec "$build/fuzz/fuzz_$t" -jobs="$jobs" -workers="$jobs" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -max_len="$(maxLen "$t")" -artifact_prefix="$build/artifacts/$t/" \
        -print_final_stats=1 "$build/corpus/$t" "$root/fuzz/corpus/$t") >/dev/null 2>&1 &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    wait "${pids[$i]}" || true
    logs="$build/logs/$t"
    execs=$(awk '/^stat::number_of_executed_units:/ { n += $2 } END { print n + 0 }' "$logs"/fuzz-*.log)
    # What the fast build cannot see (a read past a buffer, an overflow) the
    # checked build finds when it runs the same inputs.
    "$checked/fuzz/fuzz_$t" -runs=0 -timeout=60 -rss_limit_mb=4096 -artifact_prefix="$build/artifacts/$t/" \
        "$build/corpus/$t" "$root/fuzz/corpus/$t" >"$logs/replay.log" 2>&1 || true
    replayed=$(find "$build/corpus/$t" "$root/fuzz/corpus/$t" -type f | wc -l)
    # Any crash, leak, timeout or broken property leaves an artifact behind.
    if compgen -G "$build/artifacts/$t/*" >/dev/null || grep -qE -e '^==[0-9]+== ?ERROR' -e 'property broken' \
            -e '^SUMMARY: ' "$logs"/fuzz-*.log "$logs/replay.log"; then
        result=FAILED
        status=1
    else
        result=clean
    fi
    echo "fuzz $t: ${execs:-0} executions in ${seconds}s on $jobs workers" \
        "($(( ${execs:-0} / seconds / jobs )) a worker a second), $replayed inputs replayed under ASan/UBSan, $result"
    if [ "$result" = FAILED ]; then
        grep -hE -B2 -A30 -e '^==[0-9]+== ?ERROR' -e 'property broken' "$logs"/fuzz-*.log "$logs/replay.log" |
            head -60 >&2
        ls "$build/artifacts/$t" >&2
    fi
done
exit $status
