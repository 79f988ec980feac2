# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs Orca for one test session and nothing else.

Orca's launcher looks for other Orcas of the same user by process name: it
refuses to start beside one, and with --replace it kills them, which would
be another test run's. This one neither sees nor kills any, and keeps the
process name of the Python that runs it. Orca also writes its debug file
through an 8 KiB buffer it never flushes, so what it said last would stay
unwritten; the test reads the file as Orca writes it, so it is written line
by line, and only from the level that holds the utterances up: the finest
levels slow Orca down several times over. Usage: run_orca.py DEBUG_FILE ORCA_ARGS...
"""
import builtins
import os
import sys

LAUNCHER = "/usr/bin/orca"

debug_file = os.path.abspath(sys.argv[1])
_open = builtins.open


def line_buffered_open(file, mode="r", buffering=-1, *args, **kwargs):
    if isinstance(file, str) and os.path.abspath(file) == debug_file and "w" in mode:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = line_buffered_open
sys.argv = [LAUNCHER, f"--debug-file={debug_file}", *sys.argv[2:]]
launcher = {"__name__": "orca_launcher", "__file__": LAUNCHER}
with _open(LAUNCHER) as source:
    exec(compile(source.read(), LAUNCHER, "exec"), launcher)
launcher["otherOrcas"] = lambda: []


class InfoLevelDebug:
    """orca.debug as the launcher sees it: --debug-file logs from the info level."""

    def __init__(self, real):
        object.__setattr__(self, "real", real)

    def __getattr__(self, name):
        return self.real.LEVEL_INFO if name == "LEVEL_ALL" else getattr(self.real, name)

    def __setattr__(self, name, value):
        setattr(self.real, name, value)


launcher["debug"] = InfoLevelDebug(launcher["debug"])
launcher["setProcessName"] = lambda name: False
sys.exit(launcher["main"]())
