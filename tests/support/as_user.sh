#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test as an ordinary user. Root reads and writes through permission
# bits, so what a user meets there (a read-only league, a readme they may not
# read) only shows without root. As root, the test runs as the unprivileged
# account the test command makes (scripts/test-user.sh), in a fresh home and
# temporary folder of its own; as anyone else, as they are.
# usage: as_user.sh PROGRAM [ARG...]
set -euo pipefail
[ "$(id -u)" -ne 0 ] && exec "$@"
user=${TEAMPICKER_TEST_USER:-teampicker-test}
if ! id -u "$user" >/dev/null 2>&1; then
    echo "SKIP: no account $user to run this as (scripts/test-user.sh makes it)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
chown -R "$user:" "$work"
cd "$work"
code=0
HOME=$work TMPDIR=$work XDG_RUNTIME_DIR=$work/runtime USER=$user LOGNAME=$user \
    setpriv --reuid="$user" --regid="$user" --init-groups -- "$@" || code=$?
exit "$code"
