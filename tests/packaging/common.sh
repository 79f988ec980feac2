# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the packaging tests: failing, skipping, scratch folders, and the
# list of files an installed tree must hold.
set -euo pipefail

APP_ID=org.example.VeldorTeamPicker
LEAGUE="belgium first division.lea"
ICON_SIZES=(16 32 48 64 128 256)

fail() { echo "FAIL: $*" >&2; exit 1; }
# ctest reads exit code 77 as "skipped" (SKIP_RETURN_CODE).
skip() { echo "SKIP: $*" >&2; exit 77; }
need() { command -v "$1" >/dev/null 2>&1 || skip "$1 is not installed (Debian package $2)"; }

SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

# check_tree PREFIX DATA_DIR: the program, launcher, shipped files and desktop
# integration are where the desktop and the launcher look for them.
check_tree() {
    local prefix=$1 data=$2 size f
    for f in bin/teampicker bin/veldor-team-picker; do
        [ -f "$prefix/$f" ] && [ -x "$prefix/$f" ] || fail "$f missing or not executable"
    done
    file -b "$prefix/bin/teampicker" | grep -q '^ELF 64-bit LSB pie executable\|^ELF 64-bit LSB executable' \
        || fail "bin/teampicker is not a program: $(file -b "$prefix/bin/teampicker")"
    for f in "$LEAGUE" readme.txt; do
        cmp -s "$data/$f" "$prefix/share/veldor-team-picker/$f" || fail "share/veldor-team-picker/$f missing or not the shipped one"
    done
    [ -f "$prefix/share/applications/$APP_ID.desktop" ] || fail "desktop file missing"
    [ -f "$prefix/share/metainfo/$APP_ID.metainfo.xml" ] || fail "metainfo missing"
    [ -f "$prefix/share/mime/packages/$APP_ID.xml" ] || fail "the league file type is missing"
    for f in teampicker veldor-team-picker; do
        gzip -t "$prefix/share/man/man1/$f.1.gz" 2>/dev/null || fail "manual page $f.1.gz missing or not gzipped"
    done
    [ -f "$prefix/share/icons/hicolor/scalable/apps/$APP_ID.svg" ] || fail "scalable icon missing"
    for size in "${ICON_SIZES[@]}"; do
        f="$prefix/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png"
        [ -f "$f" ] || fail "${size}x${size} icon missing"
        file -b "$f" | grep -q "^PNG image data, $size x $size," || fail "${size}x${size} icon is $(file -b "$f")"
    done
    # The menu entry must start the launcher that is installed next to the program.
    local exec_line
    exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/$APP_ID.desktop")
    [ "$exec_line" = "veldor-team-picker %f" ] || fail "desktop file runs '$exec_line', not the launcher with a file"
    grep -qx "MimeType=application/x-veldor-league;" "$prefix/share/applications/$APP_ID.desktop" \
        || fail "desktop file does not open leagues"
    grep -qx "Icon=$APP_ID" "$prefix/share/applications/$APP_ID.desktop" || fail "desktop file names another icon"
}
