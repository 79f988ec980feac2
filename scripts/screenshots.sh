#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the picture maker and draws every picture in docs/ anew: the windows
# at scale 1, 1.5 and 2 on the offscreen platform in this machine's fonts, the
# coming-soon window under each of the tests' three font setups, and the main
# and coming-soon windows in GTK's dark theme (Adwaita-dark through Qt's gtk3
# platform theme, which needs an X server: a private Xvfb).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/packages.sh"
. "$root/scripts/jobs.sh"
"$root/scripts/deps.sh" "${TEST_PACKAGES[@]}" qt6-gtk-platformtheme gnome-themes-extra

build="$root/build-test"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEAMPICKER_WERROR=ON >/dev/null
cmake --build "$build" -j"$JOBS" --target teampicker-shots -- --no-print-directory -s
shots="$build/docs/tool/teampicker-shots"

export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 QT_FONT_DPI=96
docs="$root/docs"
QT_SCALE_FACTOR=1 "$shots" windows "$docs"
QT_SCALE_FACTOR=1.5 "$shots" scaled "$docs"
QT_SCALE_FACTOR=2 "$shots" scaled "$docs"
mkdir -p "$docs/fonts"
for setup in minimal urw large; do
    conf="$build/tests/forms/fonts-$setup/fonts.conf"
    [ -f "$conf" ] || { echo "no font setup $conf" >&2; exit 1; }
    FONTCONFIG_FILE="$conf" QT_SCALE_FACTOR=1 "$shots" coming-soon "$docs/fonts/coming-soon-$setup.png"
done
(
    . "$root/tests/app/xvfb.sh"
    start_xvfb
    QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark QT_SCALE_FACTOR=1 "$shots" dark "$docs"
)
