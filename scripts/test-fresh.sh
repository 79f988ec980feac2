#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the test command as CI would on a machine that has nothing installed:
# a fresh Debian 12 minbase (debootstrap) holding a clean clone of this
# checkout's HEAD, as root inside a chroot. It finds what the test command
# forgets to install, which the developers' machines hide. Needs root, the
# network to Debian's registry, and about 6 GB of disk; not part of the test
# command itself.
# usage: scripts/test-fresh.sh [FOLDER]   (default: ../fresh-minbase beside the checkout)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo "error: run as root (debootstrap and chroot need it)" >&2; exit 1; }
dir=${1:-$(dirname "$root")/fresh-minbase}
"$root/scripts/deps.sh" debootstrap git

mounts=()
cleanup() {
    local i
    for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[i]}" 2>/dev/null || true; done
}
trap cleanup EXIT

# A run killed before its cleanup leaves its mounts: never remove through them.
for m in dev/pts dev proc sys tmp; do umount -l "$dir/$m" 2>/dev/null || true; done
if findmnt -rn -o TARGET | awk -v d="$dir/" 'index($0, d) == 1 { found = 1 } END { exit !found }'; then
    echo "error: something is still mounted under $dir" >&2
    exit 1
fi
rm -rf "$dir"
echo "-- a fresh minbase in $dir" >&2
debootstrap --variant=minbase bookworm "$dir" http://deb.debian.org/debian >"$dir.log" 2>&1 \
    || { tail -20 "$dir.log" >&2; echo "error: debootstrap failed (log: $dir.log)" >&2; exit 1; }
# The same package sources as this machine, security updates included.
if [ -d /etc/apt/sources.list.d ]; then
    cp /etc/apt/sources.list.d/*.sources "$dir/etc/apt/sources.list.d/" 2>/dev/null && rm -f "$dir/etc/apt/sources.list"
fi
cp /etc/resolv.conf "$dir/etc/resolv.conf"
# The host's /tmp too: X servers there and here share one namespace of
# abstract sockets, and only shared lock files (/tmp/.X*-lock) keep them
# from picking the same display, so this can run beside a host run.
for m in proc sys dev dev/pts tmp; do
    mount --bind "/$m" "$dir/$m"
    mounts+=("$dir/$m")
done
git clone -q "$root" "$dir/src"
# CI lays the shared folder beside the clone.
[ -d "$root/../shared" ] && cp -r "$root/../shared" "$dir/shared"

echo "-- the test command in the fresh minbase" >&2
chroot "$dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root CI=true LANG=C.UTF-8 \
    ${JOBS:+JOBS=$JOBS} bash -c 'cd /src && bash .ci/run'
