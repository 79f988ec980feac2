#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Qt test on the xcb platform with the accessibility bridge on: a
# private Xvfb, session bus and AT-SPI bus, as a screen reader's session has.
# usage: on_accessibility_bus.sh TEST [ARGS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../e2e/session.sh"
need Xvfb xvfb
need dbus-daemon dbus-daemon
need dbus-send dbus-bin
[ -x /usr/libexec/at-spi-bus-launcher ] \
    || skip "/usr/libexec/at-spi-bus-launcher is not installed (Debian package at-spi2-core)"
session_start
"$@"
