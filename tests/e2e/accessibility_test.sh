#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real X window, read through the accessibility tree
# (AT-SPI over D-Bus) by a Python client.
# usage: accessibility_test.sh PROGRAM DATA_DIR
set -euo pipefail
program=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/session.sh"
session_need
session_start
session_window_manager

work="$SESSION_DIR/work"
mkdir "$work"
cp "$data/belgium first division.lea" "$data/readme.txt" "$work/"
(cd "$work" && exec "$program") >"$SESSION_DIR/program.log" 2>&1 &
pid=$!

check_program "$pid" "$here/accessibility_check.py" "$work/belgium first division.lea"
echo "accessibility tree checks passed"
