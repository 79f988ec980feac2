#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole program and its tests with AddressSanitizer (leak checks
# included) and UndefinedBehaviorSanitizer, and runs the whole suite there.
# Any report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"
. "$root/scripts/jobs.sh"
"$root/scripts/deps.sh" "${TEST_PACKAGES[@]}" clang libclang-rt-14-dev

build="$root/build-asan"
CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTEAMPICKER_SANITIZE=address,undefined -DTEAMPICKER_WERROR=ON >/dev/null
cmake --build "$build" -j"$JOBS" -- --no-print-directory -s
"$root/scripts/test-user.sh"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions="$root/tests/reliability/lsan.supp":print_suppressions=0
# The packages and the Windows cross-build hold nothing instrumented, and the
# plain run already checks them. The screen reader's test stays in the plain
# run too: slowed by the sanitizers, the program answers Orca's key events
# later than Orca waits, and Orca stops speaking part way. The same code runs
# instrumented in the accessibility tree's and the other program tests.
ctest --test-dir "$build" --output-on-failure -j"$JOBS" --timeout 600 -LE 'packaging|windows' -E '^screen_reader$' \
    --output-junit "$build/ctest-results.xml" --test-output-size-passed 16000000 --test-output-size-failed 16000000
# The test command lists the skips of both runs at its end.
[ -n "${TEAMPICKER_SKIPS_LISTED_LATER:-}" ] ||
    "$root/scripts/skips.py" "$root/tests/README.md" "sanitizer run=$build/ctest-results.xml"
