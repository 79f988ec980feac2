#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the PNG icons of the hicolor theme from the scalable drawing.
# Run after changing the SVG and commit the PNGs with it; the build only copies them.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
id=org.example.VeldorTeamPicker
svg="$here/icons/hicolor/scalable/apps/$id.svg"
for size in 16 32 48 64 128 256; do
    out="$here/icons/hicolor/${size}x${size}/apps/$id.png"
    mkdir -p "$(dirname "$out")"
    rsvg-convert --width "$size" --height "$size" --keep-aspect-ratio "$svg" --output "$out"
done
