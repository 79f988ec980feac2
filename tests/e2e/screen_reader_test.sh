#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a blind user hears: the real program, worked from the keyboard, with
# the Orca screen reader in the same private session. Orca records every
# utterance in its debug log as it makes it; no speech server or sound
# device is needed, and none is started.
# usage: screen_reader_test.sh PROGRAM DATA_DIR
set -euo pipefail
program=$1 data=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/session.sh"
session_need
need orca orca
session_start
session_window_manager

# A user who has never run Orca: its settings, and speech-dispatcher's, in a
# home of their own; speech on, braille and sounds off.
export HOME="$SESSION_DIR/home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME
prefs="$HOME/.local/share/orca"
mkdir -p "$prefs"
cat >"$prefs/user-settings.conf" <<'JSON'
{
  "general": {"enableSpeech": true, "enableBraille": false, "enableSound": false,
              "enableEchoByWord": false, "enableKeyEcho": false,
              "activeProfile": ["Default", "default"], "startingProfile": ["Default", "default"]},
  "profiles": {"default": {"profile": ["Default", "default"]}},
  "keybindings": {}, "pronunciations": {}
}
JSON
# Orca asks speech-dispatcher to start itself; with this it is refused at
# once, and Orca goes on without a speech server, still logging every
# utterance. Nothing outside the session is reached.
export SPEECHD_CMD=/bin/false SPEECHD_ADDRESS="unix_socket:$SESSION_DIR/speechd.sock"

speech="$SESSION_DIR/orca.debug"
timeout 300 "$PYTHON" "$here/run_orca.py" "$speech" --user-prefs="$prefs" >"$SESSION_DIR/orca.log" 2>&1 &
session_pids+=($!)
orca_pid=$!
for _ in $(seq 1 300); do
    grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$speech" 2>/dev/null && break
    kill -0 "$orca_pid" 2>/dev/null || break
    sleep 0.1
done
if ! grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$speech" 2>/dev/null; then
    sed 's/^/orca: /' "$SESSION_DIR/orca.log" >&2 || true
    grep -E "ERROR|Traceback" "$speech" 2>/dev/null | head -20 | sed 's/^/orca debug: /' >&2 || true
    skip "Orca did not start in this session (see above)"
fi

work="$SESSION_DIR/work"
mkdir "$work"
cp "$data/belgium first division.lea" "$data/readme.txt" "$work/"
printf '%s\r\n' "Alpha FC" "Beta United" "Gamma Rovers" >"$work/three.lea"
# Under the sanitizers, no leak check here: when the screen reader answers a
# key later than Qt's accessibility bridge waits (100 ms) and the key's target
# has gone meanwhile (a dialog closed), the bridge never frees its copy of the
# key, and Qt's frames cannot be unwound to tell it from ours. The other
# program tests check for leaks with the bridge on.
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
(cd "$work" && exec "$program") >"$SESSION_DIR/program.log" 2>&1 &
pid=$!

code=0
check_program "$pid" "$here/screen_reader_check.py" "$speech" "$work" || code=$?
if [ "$code" -ne 0 ]; then
    echo "what Orca said:" >&2
    grep -o "SPEECH OUTPUT: .*" "$speech" | sed 's/^/  /' >&2 || true
    # SCREEN_READER_KEEP=FILE keeps Orca's whole log, the events it got among them.
    [ -n "${SCREEN_READER_KEEP:-}" ] && cp "$speech" "$SCREEN_READER_KEEP"
    # Now and then Orca itself stops answering part way and takes no more
    # keys: the check tells a step where no key reached Orca apart (exit 3),
    # and Qt's bridge logs the keys Orca left unanswered (it logs some when
    # Orca is merely slow, as on a busy machine). Either way one more run in a
    # fresh session; whatever fails then, fails: a handler that blocks key
    # events leaves the same log, and a step Orca took keys for and said
    # nothing about is the program's silence.
    if [ "$code" -eq 3 ] || grep -q "keyEventError" "$SESSION_DIR/program.log" 2>/dev/null; then
        if [ -z "${SCREEN_READER_AGAIN:-}" ]; then
            echo "Orca stopped taking or answering keys; once more in a fresh session" >&2
            session_stop
            trap - EXIT
            SCREEN_READER_AGAIN=1 exec "$0" "$@"
        fi
        echo "FAIL: a step went unheard in two sessions in a row" >&2
        exit 1
    fi
    exit "$code"
fi
echo "Orca heard every step, in the main window, the results menu, the reveal, the check and the editor"
