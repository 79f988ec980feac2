#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed launcher sets up the user's folder and starts the program in
# it. The program is replaced by a stand-in that records where it was started.
# usage: launcher_test.sh CMAKE BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
. "$here/common.sh"
cmake=$1 build=$2

prefix="$SCRATCH/usr"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
launcher="$prefix/bin/veldor-team-picker"
shipped="$prefix/share/veldor-team-picker"
cat >"$prefix/bin/teampicker" <<'STANDIN'
#!/bin/sh
{ echo "cwd=$PWD"; echo "args=$#"; for arg in "$@"; do echo "arg=$arg"; done; } >"$STANDIN_LOG"
exit 7
STANDIN
export STANDIN_LOG="$SCRATCH/standin.log"

# A home folder nobody has set anything up in.
fresh_home() {
    HOME=$(mktemp -d "$SCRATCH/home.XXXX")
    export HOME
    unset XDG_CONFIG_HOME XDG_STATE_HOME XDG_DATA_HOME
}
# Runs the launcher from an unrelated folder; the stand-in's exit code must
# come back. What the launcher says is kept in $SCRATCH/stderr.
launch() {
    rm -f "$STANDIN_LOG"
    local code=0
    (cd / && "$@") 2>"$SCRATCH/stderr" || code=$?
    [ "$code" -eq 7 ] || fail "launcher exit code $code, want the program's 7; it said: $(cat "$SCRATCH/stderr")"
    [ -f "$STANDIN_LOG" ] || fail "the program was not started"
    grep -qx "args=0" "$STANDIN_LOG" || fail "the program got arguments: $(cat "$STANDIN_LOG")"
}
started_in() { sed -n 's/^cwd=//p' "$STANDIN_LOG"; }
expect_shipped_copies() {
    local folder=$1 f
    for f in "$LEAGUE" readme.txt; do
        cmp -s "$shipped/$f" "$folder/$f" || fail "$folder/$f is not a copy of the shipped file"
    done
}

echo "-- where the folder goes: the documents folder of user-dirs.dirs, else the home folder"
# name | user-dirs.dirs line (empty: no file) | folder expected, relative to HOME when not absolute
cases=(
    'no user-dirs.dirs||Veldor Team Picker'
    'documents under HOME|XDG_DOCUMENTS_DIR="$HOME/Documents"|Documents/Veldor Team Picker'
    'documents with blanks|XDG_DOCUMENTS_DIR="$HOME/My Documents"|My Documents/Veldor Team Picker'
    'documents absolute|XDG_DOCUMENTS_DIR="@ABS@/docs"|@ABS@/docs/Veldor Team Picker'
    'documents disabled|XDG_DOCUMENTS_DIR="$HOME/"|Veldor Team Picker'
    'documents unparsable|XDG_DOCUMENTS_DIR=Documents|Veldor Team Picker'
)
for row in "${cases[@]}"; do
    IFS='|' read -r name line want <<<"$row"
    fresh_home
    abs="$SCRATCH/abs.$RANDOM"
    if [ -n "$line" ]; then
        mkdir -p "$HOME/.config"
        printf '# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR="$HOME/Desktop"\n%s\n' "${line//@ABS@/$abs}" \
            >"$HOME/.config/user-dirs.dirs"
    fi
    want=${want//@ABS@/$abs}
    case $want in /*) ;; *) want="$HOME/$want" ;; esac
    launch "$launcher"
    [ "$(started_in)" = "$want" ] || fail "$name: started in '$(started_in)', want '$want'"
    [ ! -s "$SCRATCH/stderr" ] || fail "$name: the launcher complained: $(cat "$SCRATCH/stderr")"
    expect_shipped_copies "$want"
done

echo "-- XDG_CONFIG_HOME moves user-dirs.dirs"
fresh_home
export XDG_CONFIG_HOME="$HOME/conf"
mkdir -p "$XDG_CONFIG_HOME"
echo 'XDG_DOCUMENTS_DIR="$HOME/Docs"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
launch "$launcher"
[ "$(started_in)" = "$HOME/Docs/Veldor Team Picker" ] || fail "started in '$(started_in)'"

echo "-- the user's own files are never replaced; missing ones come back"
fresh_home
folder="$HOME/Veldor Team Picker"
mkdir -p "$folder"
printf 'My Club\r\nYour Club\r\n' >"$folder/$LEAGUE"
printf 'my notes\n' >"$folder/readme.txt"
launch "$launcher"
[ "$(cat "$folder/$LEAGUE")" = "$(printf 'My Club\r\nYour Club\r\n')" ] || fail "the user's league was replaced"
[ "$(cat "$folder/readme.txt")" = "my notes" ] || fail "the user's readme.txt was replaced"
rm "$folder/$LEAGUE"
launch "$launcher"
cmp -s "$shipped/$LEAGUE" "$folder/$LEAGUE" || fail "a deleted default league was not copied again"
[ "$(cat "$folder/readme.txt")" = "my notes" ] || fail "the user's readme.txt was replaced on the second start"
ln -s "$SCRATCH/nowhere" "$folder/other.lea"
ln -sf "$SCRATCH/nowhere" "$folder/$LEAGUE"
launch "$launcher"
[ -L "$folder/$LEAGUE" ] || fail "the user's dangling link to a league was replaced"
[ -z "$(find "$folder" -name '*.new.*')" ] || fail "temporary files left behind: $(ls -A "$folder")"

echo "-- an upgrade refreshes an untouched readme.txt and keeps an edited one"
fresh_home
launch "$launcher"
fresh_home_a=$HOME
fresh_home
launch "$launcher"
echo "edited by the user" >>"$HOME/Veldor Team Picker/readme.txt"
fresh_home_b=$HOME
cp "$shipped/readme.txt" "$SCRATCH/readme.old"
echo "a line new in this version" >>"$shipped/readme.txt"
export HOME=$fresh_home_a
launch "$launcher"
cmp -s "$shipped/readme.txt" "$fresh_home_a/Veldor Team Picker/readme.txt" || fail "an untouched readme.txt was not refreshed"
export HOME=$fresh_home_b
launch "$launcher"
{ cat "$SCRATCH/readme.old"; echo "edited by the user"; } | cmp -s - "$fresh_home_b/Veldor Team Picker/readme.txt" \
    || fail "an edited readme.txt was replaced"
cp "$SCRATCH/readme.old" "$shipped/readme.txt"

echo "-- started through a link, as a menu or /usr/games link would"
fresh_home
ln -s "$launcher" "$SCRATCH/link-to-launcher"
launch "$SCRATCH/link-to-launcher"
[ "$(started_in)" = "$HOME/Veldor Team Picker" ] || fail "through a link: started in '$(started_in)'"
launch env PATH="$prefix/bin:$PATH" veldor-team-picker
[ "$(started_in)" = "$HOME/Veldor Team Picker" ] || fail "from PATH: started in '$(started_in)'"

echo "-- a folder that cannot be made: the program still starts, among the shipped files"
fresh_home
mkdir -p "$HOME/.config"
echo 'XDG_DOCUMENTS_DIR="$HOME/blocked"' >"$HOME/.config/user-dirs.dirs"
echo "a file, not a folder" >"$HOME/blocked"
launch "$launcher"
[ "$(started_in)" = "$(cd "$shipped" && pwd -P)" ] || fail "started in '$(started_in)', want the shipped folder"
grep -q 'cannot use' "$SCRATCH/stderr" || fail "no word about the folder on stderr"

echo "-- a league given to the launcher reaches the program as an absolute name"
# name | folder the launcher starts in, relative to SCRATCH | arguments (';' between) | what the program gets
cases=(
    'relative|from|north.lea|@FROM@/north.lea'
    'with blanks, in a subfolder|from|my leagues/la liga.lea|@FROM@/my leagues/la liga.lea'
    'absolute|from|/srv/leagues/x.lea|/srv/leagues/x.lea'
    'after --, a name with a dash|from|--;-x.lea|--;@FROM@/-x.lea'
    'a lone dash is a name|from|-|@FROM@/-'
)
for row in "${cases[@]}"; do
    IFS='|' read -r name from given want <<<"$row"
    fresh_home
    from="$SCRATCH/$from"
    mkdir -p "$from"
    IFS=';' read -r -a args <<<"$given"
    want=${want//@FROM@/$from}
    IFS=';' read -r -a wanted <<<"$want"
    rm -f "$STANDIN_LOG"
    code=0
    (cd "$from" && "$launcher" "${args[@]}") 2>"$SCRATCH/stderr" || code=$?
    [ "$code" -eq 7 ] || fail "$name: exit code $code; the launcher said: $(cat "$SCRATCH/stderr")"
    [ "$(started_in)" = "$HOME/Veldor Team Picker" ] || fail "$name: started in '$(started_in)'"
    got=()
    while IFS= read -r line; do got+=("${line#arg=}"); done < <(grep '^arg=' "$STANDIN_LOG")
    [ "${got[*]}" = "${wanted[*]}" ] && [ ${#got[@]} -eq ${#wanted[@]} ] \
        || fail "$name: the program got '${got[*]}', want '${wanted[*]}'"
done

echo "-- an option goes to the program untouched, with nothing set up"
for option in --help --version --bogus; do
    fresh_home
    rm -f "$STANDIN_LOG"
    code=0
    (cd "$SCRATCH" && "$launcher" "$option") 2>"$SCRATCH/stderr" || code=$?
    [ "$code" -eq 7 ] || fail "$option: exit code $code"
    [ "$(started_in)" = "$SCRATCH" ] || fail "$option: started in '$(started_in)', not where it was run"
    grep -qx "arg=$option" "$STANDIN_LOG" || fail "$option: the program got $(cat "$STANDIN_LOG")"
    [ -z "$(ls -A "$HOME")" ] || fail "$option: the launcher set up $(ls -A "$HOME")"
done

echo "all launcher checks passed"
