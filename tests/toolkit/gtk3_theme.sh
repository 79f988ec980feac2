#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Qt test as on a GNOME desktop: Qt's gtk3 platform theme (its fonts,
# and its own file dialog, which Qt's widgets must be asked to replace), on
# a private X server.
# usage: gtk3_theme.sh PLUGIN TEST [ARGS]
set -euo pipefail
plugin=$1
shift
[ -f "$plugin" ] || { echo "SKIP: Qt's gtk3 platform theme is not installed (Debian package qt6-gtk-platformtheme)"; exit 77; }
export XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=gtk3
exec "$(dirname "$0")/on_x_server.sh" "$@"
