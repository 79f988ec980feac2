#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPack builds the .deb; unpacked into a scratch root it holds the installed
# tree under /usr, and its control data names what it needs to run.
# usage: debian_package_test.sh CPACK BUILD_DIR DATA_DIR
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
cpack=$1 build=$2 data=$3
need dpkg-deb dpkg
need dpkg-shlibdeps dpkg-dev
need file file

echo "-- cpack -G DEB"
log="$SCRATCH/cpack.log"
"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$SCRATCH/out" >"$log" 2>&1 || { cat "$log" >&2; fail "cpack"; }
debs=("$SCRATCH"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "want one .deb, got: ${debs[*]}"
deb=${debs[0]}
[ "$(basename "$deb")" = "veldor-team-picker_2.12-1_$(dpkg --print-architecture).deb" ] || fail "package file $(basename "$deb")"

echo "-- control fields"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = veldor-team-picker ] || fail "Package: $(field Package)"
[ "$(field Version)" = 2.12-1 ] || fail "Version: $(field Version)"
[ "$(field Section)" = misc ] || fail "Section: $(field Section)"
field Maintainer | grep -q '<[^>]*@example\.org>$' || fail "Maintainer: $(field Maintainer)"
depends=$(field Depends)
echo "Depends: $depends"
# Package names alone, one a line: libqt6gui6 must not pass as libqt6gui6-gles.
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g')
for pkg in qt6-qpa-plugins hicolor-icon-theme libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6 libc6; do
    grep -Fxq "$pkg" <<<"$names" || fail "Depends lacks $pkg"
done
[ "$(field Recommends)" = "qt6-translations-l10n, qt6-wayland" ] || fail "Recommends: $(field Recommends)"

echo "-- what apt installs for it on a machine that has nothing, with and without Recommends"
# The icon theme's index.theme, without which no desktop finds the icon, comes
# with hicolor-icon-theme; Qt's translations and its Wayland platform only with Recommends. Simulated
# against an empty package database; where apt knows no packages (no lists
# downloaded), this part is left out.
: >"$SCRATCH/empty-status"
simulate() {
    apt-get install --simulate -o Dir::State::status="$SCRATCH/empty-status" "$@" "$deb" 2>&1 | sed -n 's/^Inst \([^ ]*\) .*/\1/p'
}
if command -v apt-get >/dev/null 2>&1 && [ -n "$(simulate --no-install-recommends)" ]; then
    bare=$(simulate --no-install-recommends)
    full=$(simulate)
    grep -qx hicolor-icon-theme <<<"$bare" || fail "--no-install-recommends leaves out hicolor-icon-theme"
    for recommended in qt6-translations-l10n qt6-wayland; do
        grep -qx "$recommended" <<<"$bare" && fail "--no-install-recommends brings $recommended"
        grep -qx "$recommended" <<<"$full" || fail "Recommends do not bring $recommended"
    done
    if [ -f /usr/share/icons/hicolor/index.theme ] && command -v dpkg >/dev/null; then
        owner=$(dpkg -S /usr/share/icons/hicolor/index.theme 2>/dev/null | cut -d: -f1)
        [ "$owner" = hicolor-icon-theme ] || fail "index.theme comes from '$owner'"
    fi
else
    echo "   (apt knows no packages here: the install simulation is left out)"
fi

echo "-- unpacked, the tree is complete under /usr"
dpkg-deb -x "$deb" "$SCRATCH/root"
check_tree "$SCRATCH/root/usr" "$data"
unexpected=$(cd "$SCRATCH/root" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$unexpected" ] || fail "files outside /usr: $unexpected"
file -b "$SCRATCH/root/usr/bin/teampicker" | grep -q ', stripped' || fail "the program is not stripped"
perms=$(dpkg-deb --contents "$deb" | awk '$6 ~ /usr\/bin\/./ {print $1, $2, $6}')
[ "$(wc -l <<<"$perms")" -eq 2 ] || fail "want two programs in /usr/bin: $perms"
grep -Eqv '^-rwxr-xr-x root/root ' <<<"$perms" && fail "programs not rwxr-xr-x root/root: $perms"

echo "-- copyright and changelog where Debian wants them"
doc="$SCRATCH/root/usr/share/doc/veldor-team-picker"
head -1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "copyright is not in the machine-readable format"
grep -qx 'License: GPL-3+' "$doc/copyright" || fail "copyright names no GPL-3+ licence"
# The fonts built into the program keep their own licence, and every licence a
# Files paragraph names has its text in a paragraph of its own.
awk -v RS= '/^Files: resources\/fonts\/\*\n/ && /\nLicense: OFL-1\.1(\n|$)/ {found = 1} END {exit !found}' \
    "$doc/copyright" || fail "copyright does not put resources/fonts/* under OFL-1.1"
missing=$(awk -v RS= -F '\n' '
    /^Files:/ { for (i = 1; i <= NF; i++) if ($i ~ /^License: /) named[substr($i, 10)] = 1 }
    /^License: [^\n]*\n ./ { texts[substr($1, 10)] = 1 }
    END { for (l in named) if (!(l in texts)) print l }' "$doc/copyright")
[ -z "$missing" ] || fail "copyright names licences without their text: $missing"
grep -q 'SIL OPEN FONT LICENSE Version 1.1' "$doc/copyright" || fail "copyright lacks the OFL 1.1 text"
gzip -t "$doc/changelog.Debian.gz" || fail "changelog.Debian.gz is no gzip file"
zcat "$doc/changelog.Debian.gz" | head -1 | grep -q '^veldor-team-picker (2\.12-1) ' \
    || fail "changelog does not start with this version: $(zcat "$doc/changelog.Debian.gz" | head -1)"

echo "-- the program: hardened and stripped as Debian builds programs"
readelf -d "$SCRATCH/root/usr/bin/teampicker" | grep -q 'FLAGS.*BIND_NOW' || fail "the program is not linked with -z now"
readelf -lW "$SCRATCH/root/usr/bin/teampicker" | grep -q GNU_RELRO || fail "the program has no read-only relocations"
sections=$(readelf -SW "$SCRATCH/root/usr/bin/teampicker" | grep -oE ' \.(comment|note) ' || true)
[ -z "$sections" ] || fail "the program keeps the sections$sections"

echo "-- lintian"
command -v lintian >/dev/null 2>&1 || skip "lintian is not installed (Debian package lintian); all other checks passed"
# Errors fail the test, and so does any tag for hardening, stripping or a
# missing manual page, down to the informational ones; the rest is shown.
status=0
lintian --fail-on error --info --tag-display-limit 0 "$deb" >"$SCRATCH/lintian.txt" 2>&1 || status=$?
grep -v 'running with root privileges' "$SCRATCH/lintian.txt" || true
[ "$status" -eq 0 ] || fail "lintian reports errors (above)"
bad=$(grep -E ': (hardening-[a-z-]+|binary-has-unneeded-section|no-manual-page|unstripped-binary-or-object)( |$)' \
    "$SCRATCH/lintian.txt" || true)
[ -z "$bad" ] || fail "lintian: $bad"

echo "all Debian package checks passed"
