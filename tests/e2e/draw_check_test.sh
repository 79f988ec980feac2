#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A draw copied from one running program and checked in a second one started
# with the same league, in one X session (Xvfb) whose clipboard they share.
# usage: draw_check_test.sh PROGRAM DATA_DIR
set -euo pipefail
program=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/session.sh"
session_need
session_start
session_window_manager

for work in a b; do
    mkdir "$SESSION_DIR/$work"
    cp "$data/belgium first division.lea" "$data/readme.txt" "$SESSION_DIR/$work/"
done
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$here" "$PYTHON" "$here/draw_check.py" "$program" "$SESSION_DIR/a" \
    "$SESSION_DIR/b"
echo "draw check passed"
