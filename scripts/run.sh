#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts the program in a folder that
# holds the default league and readme.txt (it looks for both in the folder
# it is started in).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"
. "$root/scripts/jobs.sh"
"$root/scripts/deps.sh" "${BUILD_PACKAGES[@]}"

build="$root/build"
# The first build takes minutes: on a terminal, say so and show how far it is.
progress=/dev/null
if [ -t 1 ]; then
    echo "Building (first time takes a few minutes)…"
    progress=/dev/stdout
fi
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$JOBS" -- --no-print-directory -s >"$progress"

cd "$root/data"
exec "$build/app/teampicker"
