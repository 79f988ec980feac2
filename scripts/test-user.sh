#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the unprivileged account the tests of what an ordinary user meets run
# as under root (tests/support/as_user.sh), and lets it reach this checkout:
# search on the folders above it, read on what it holds. Only what the account
# lacks is granted, to it alone (an ACL entry). Does nothing when not root:
# then every test already runs as an ordinary user.
# usage: test-user.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || exit 0
user=${TEAMPICKER_TEST_USER:-teampicker-test}
if ! id -u "$user" >/dev/null 2>&1; then
    useradd --system --user-group --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$user"
fi

grant() {
    setfacl -m "u:$user:$1" "${@:2}" || {
        echo "error: cannot let $user reach ${*:2} (setfacl failed: no ACLs on this file system?)" >&2
        exit 1
    }
}
dir=$root
while [ "$dir" != / ]; do
    dir=$(dirname "$dir")
    setpriv --reuid="$user" --regid="$user" --init-groups test -x "$dir" || grant x "$dir"
done
# The checkout and its build folders, where the checkout's umask kept others out.
find "$root" -path "$root/.git" -prune -o \( \( -type d ! -perm -o=rx \) -o \( -type f ! -perm -o=r \) \) -print0 |
    while IFS= read -r -d '' path; do grant rX "$path"; done
