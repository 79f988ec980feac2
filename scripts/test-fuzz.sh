#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A short bounded fuzz run of every file reader, part of the test command.
# For a longer run: scripts/fuzz.sh SECONDS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec "$root/scripts/fuzz.sh" "${TEST_FUZZ_SECONDS:-30}"
