#!/usr/bin/env bash
# Fuzzes every file reader for SECONDS seconds (default 60), all targets at
# once, spread over the machine's cores. New inputs go to build-fuzz/corpus,
# crashes to build-fuzz/artifacts; the seeds in fuzz/corpus are only read.
# Exits 1 when a target found a crash, a leak or a broken property.
#   scripts/fuzz.sh 600          ten minutes
#   FUZZ_JOBS=3 scripts/fuzz.sh  fewer processes per target
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
. "$root/scripts/packages.sh"
"$root/scripts/deps.sh" cmake make clang libclang-rt-14-dev

build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEAMPICKER_GUI=OFF \
    -DBUILD_TESTING=OFF -DTEAMPICKER_FUZZ=ON -DTEAMPICKER_SANITIZE=address,undefined \
    -DTEAMPICKER_WERROR=ON >/dev/null
cmake --build "$build" -j"$(nproc)" -- --no-print-directory -s

targets=(league_reader list_roundtrip help_text)
jobs=${FUZZ_JOBS:-$(( $(nproc) / ${#targets[@]} ))}
[ "$jobs" -ge 1 ] || jobs=1

pids=()
for t in "${targets[@]}"; do
    mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
    # -fork keeps going across workers and merges what they find into the corpus.
    "$build/fuzz/fuzz_$t" -fork="$jobs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=16384 -artifact_prefix="$build/artifacts/$t/" -print_final_stats=1 \
        "$build/corpus/$t" "$root/fuzz/corpus/$t" >"$build/fuzz-$t.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    if wait "${pids[$i]}"; then result=clean; else result=FAILED; status=1; fi
    # The last status line's "#N" is the number of inputs run.
    execs=$(grep -o '^#[0-9]*' "$build/fuzz-$t.log" | tail -1 | tr -d '#')
    echo "fuzz $t: ${execs:-0} executions in ${seconds}s, $result"
    if [ "$result" = FAILED ]; then tail -40 "$build/fuzz-$t.log" >&2; fi
done
exit $status
