#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs the whole test suite headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"
. "$root/scripts/jobs.sh"
"$root/scripts/deps.sh" "${TEST_PACKAGES[@]}"

# The layout first: it takes seconds and names the files that depart from it.
"$root/scripts/check-format.sh"

build="$root/build-test"
# The benchmarks are built too (not run), so a change that breaks them shows here.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEAMPICKER_WERROR=ON -DTEAMPICKER_BENCH=ON >/dev/null
cmake --build "$build" -j"$JOBS" -- --no-print-directory -s
# The Windows program's tests need Qt built for Windows, once per machine
# (scripts/windows-qt.sh); too long for the test command to build itself.
"$root/scripts/windows-qt.sh" --where >/dev/null 2>&1 ||
    echo "note: Qt for Windows is not built here, so the Windows program's tests (windows_program) are skipped;" \
        "scripts/windows-qt.sh builds it once" >&2
# As root, the tests of what an ordinary user meets run as an unprivileged account.
"$root/scripts/test-user.sh"
# What runs before the tests: anything of the kind they start that is still
# there after a run is theirs, left behind (scripts/leftovers.sh).
"$root/scripts/leftovers.sh" before "$build/running-before.txt"
# Each test's whole output is kept in the results, where the skips' reasons are read.
ctest --test-dir "$build" --output-on-failure -j"$JOBS" --timeout 300 \
    --output-junit "$build/ctest-results.xml" --test-output-size-passed 16000000 --test-output-size-failed 16000000
"$root/scripts/leftovers.sh" after "$build/running-before.txt"

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, then a
# short bounded fuzz run of the file readers.
TEAMPICKER_SKIPS_LISTED_LATER=1 "$root/scripts/test-sanitizers.sh"
"$root/scripts/leftovers.sh" after "$build/running-before.txt"
"$root/scripts/test-fuzz.sh"

# Every skip of both runs, with its reason; with CI=true, one that tests/README.md does not allow fails.
"$root/scripts/skips.py" "$root/tests/README.md" "plain run=$build/ctest-results.xml" \
    "sanitizer run=$root/build-asan/ctest-results.xml"
