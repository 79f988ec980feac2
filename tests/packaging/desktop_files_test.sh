#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The menu entry and the software-centre entry pass Debian's validators, and
# the installed tree they describe holds what they name.
# usage: desktop_files_test.sh RESOURCES_DIR CMAKE BUILD_DIR DATA_DIR
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
resources=$1 cmake=$2 build=$3 data=$4
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need file file

echo "-- the source files pass the validators"
desktop-file-validate "$resources/$APP_ID.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$resources/$APP_ID.metainfo.xml" || fail "appstreamcli validate"

echo "-- the installed tree holds every file, and the validators accept it as a whole"
"$cmake" --install "$build" --prefix "$SCRATCH/usr" >/dev/null
check_tree "$SCRATCH/usr" "$data"
# validate-tree also checks that the launchable names an installed .desktop file.
appstreamcli validate-tree --no-net "$SCRATCH/usr" || fail "appstreamcli validate-tree"
echo "-- a file manager knows a .lea file as a league and opens it with the program"
need update-mime-database shared-mime-info
need update-desktop-database desktop-file-utils
# (It notes that the scratch tree is not where desktops look; the lookups below say where.)
update-mime-database "$SCRATCH/usr/share/mime" >"$SCRATCH/mime.log" 2>&1 || { cat "$SCRATCH/mime.log" >&2; fail "update-mime-database"; }
update-desktop-database "$SCRATCH/usr/share/applications" || fail "update-desktop-database"
league="$SCRATCH/my league.lea"
printf 'Genk\r\nEupen\r\n' >"$league"
mkdir -p "$SCRATCH/home"
# Only the installed tree and the system's own types: nothing of this machine's user.
lookup() { env -u XDG_CURRENT_DESKTOP HOME="$SCRATCH/home" XDG_DATA_HOME="$SCRATCH/home/.local/share" \
    XDG_CONFIG_HOME="$SCRATCH/home/.config" XDG_DATA_DIRS="$SCRATCH/usr/share:/usr/share" "$@"; }
want=application/x-veldor-league
need gio libglib2.0-bin
type=$(lookup gio info -a standard::content-type "$league" | sed -n 's/^ *standard::content-type: //p')
[ "$type" = "$want" ] || fail "gio sees $league as '$type', want $want"
need xdg-mime xdg-utils
# With no desktop running, xdg-mime asks this helper, else falls back to file(1), which knows no league.
need mimetype libfile-mimeinfo-perl
type=$(lookup xdg-mime query filetype "$league")
[ "$type" = "$want" ] || fail "xdg-mime sees $league as '$type', want $want"
app=$(lookup xdg-mime query default "$want")
[ "$app" = "$APP_ID.desktop" ] || fail "xdg-mime opens $want with '$app', want $APP_ID.desktop"

echo "-- GLib, as GNOME's app grid and dock read it, lists the entry and opens a league with the launcher"
py=/usr/bin/python3  # Debian's, where python3-gi lives, whatever python3 comes first in PATH
"$py" -c 'import gi; gi.require_version("Gio", "2.0")' 2>/dev/null || skip "GLib's introspection is not installed (gir1.2-glib-2.0, python3-gi)"
# GLib runs TryExec through PATH; a stand-in launcher records what it is given instead of starting the program.
mkdir -p "$SCRATCH/fakebin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/launched.part" && mv "%s/launched.part" "%s/launched"\n' \
    "$SCRATCH" "$SCRATCH" "$SCRATCH" >"$SCRATCH/fakebin/veldor-team-picker"
chmod +x "$SCRATCH/fakebin/veldor-team-picker"
lookup env PATH="$SCRATCH/fakebin:/usr/bin:/bin" "$py" - "$SCRATCH/usr/share/applications/$APP_ID.desktop" "$league" "$SCRATCH/launched" <<'PY' || fail "GLib does not accept the menu entry"
import sys, time
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio
entry, league, record = sys.argv[1:]
app = Gio.DesktopAppInfo.new_from_filename(entry)
if app is None:
    sys.exit("GLib rejects %s" % entry)
checks = [("name", app.get_name(), "Veldor Team Picker"),
          ("icon", app.get_icon().to_string() if app.get_icon() else None, "org.example.VeldorTeamPicker"),
          ("types", app.get_supported_types(), ["application/x-veldor-league"]),
          ("shown in menus", app.should_show(), True)]
bad = ["%s is %r, want %r" % (what, got, want) for what, got, want in checks if got != want]
if bad:
    sys.exit("; ".join(bad))
if not app.launch([Gio.File.new_for_path(league)], None):
    sys.exit("GLib could not launch the entry")
for _ in range(100):
    try:
        with open(record) as f:
            got = f.read().splitlines()
        break
    except FileNotFoundError:
        time.sleep(0.05)
else:
    sys.exit("the launcher was never started")
if got != [league]:
    sys.exit("GLib started the launcher with %r, want [%r]" % (got, league))
PY

# A league is still a text file to every other program.
grep -q '<sub-class-of type="text/plain"/>' "$SCRATCH/usr/share/mime/packages/$APP_ID.xml" \
    || fail "the league type is no kind of text/plain"

echo "-- the manual pages format without a warning and name what they describe"
need man man-db
need lexgrog man-db
for page in teampicker veldor-team-picker; do
    f="$SCRATCH/usr/share/man/man1/$page.1.gz"
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$f" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page.1: $warnings"
    lexgrog "$f" | grep -q "\"$page - " || fail "$page.1 has no NAME line for $page: $(lexgrog "$f")"
done
zcat "$SCRATCH/usr/share/man/man1/teampicker.1.gz" | grep -qF '\-\-version' || fail "teampicker.1 does not describe --version"

echo "all desktop file checks passed"
