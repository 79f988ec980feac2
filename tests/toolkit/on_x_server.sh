#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Qt test on the xcb platform under a private Xvfb with no window manager.
# usage: on_x_server.sh TEST [ARGS]
set -euo pipefail
command -v Xvfb >/dev/null 2>&1 || { echo "SKIP: Xvfb is not installed (Debian package xvfb)"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../app/xvfb.sh"
start_xvfb
export QT_QPA_PLATFORM=xcb
"$@"
