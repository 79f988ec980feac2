#!/usr/bin/env bash
# The real program in a real X window, read through the accessibility tree
# (AT-SPI over D-Bus) by a Python client.
# usage: accessibility_test.sh PROGRAM DATA_DIR SOURCE_DIR
set -euo pipefail
program=$1 data=$2 source=$3
here=$(cd "$(dirname "$0")" && pwd)
. "$here/session.sh"
"$source/scripts/deps.sh" "${SESSION_PACKAGES[@]}"
session_start

work="$SESSION_DIR/work"
mkdir "$work"
cp "$data/belgium first division.lea" "$data/readme.txt" "$work/"
(cd "$work" && exec "$program") >"$SESSION_DIR/program.log" 2>&1 &
pid=$!

code=0
PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$here" "$PYTHON" "$here/accessibility_check.py" "$work/belgium first division.lea" || code=$?
if [ "$code" -ne 0 ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    sed 's/^/program: /' "$SESSION_DIR/program.log" >&2
    exit "$code"
fi
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    echo "FAIL: the program still runs after Close" >&2
    exit 1
fi
wait "$pid" && status=0 || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: exit code $status" >&2; exit 1; }
echo "accessibility tree checks passed"
