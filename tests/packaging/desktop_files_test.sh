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
echo "all desktop file checks passed"
