#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test with fontconfig reading only the given config, so it sees only
# the font folders that config lists.
# usage: with-fonts.sh FONTS_CONF FOLDER... -- COMMAND [ARG...]
# Exits 77 (skipped) when one of the folders is missing on this machine.
conf=$1
shift
while [ "$#" -gt 0 ] && [ "$1" != -- ]; do
    if [ ! -d "$1" ]; then
        echo "SKIP: font folder $1 is missing (install the fonts of this setup)"
        exit 77
    fi
    shift
done
shift
FONTCONFIG_FILE=$conf
export FONTCONFIG_FILE
exec "$@"
