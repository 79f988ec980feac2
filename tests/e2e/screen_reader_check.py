# SPDX-License-Identifier: GPL-3.0-or-later
"""What Orca says while a user works the program from the keyboard.

Keys go in through xdotool as a user types them; what Orca says is read from
its debug log (the `SPEECH OUTPUT: '...'` lines) as it says it. The rows and
texts Orca should speak are read from the accessibility tree, so the check
holds for whatever league the program shows. Qt's own file dialog, opened in
the same run, is the control: a list Orca is known to read.
usage: screen_reader_check.py ORCA_DEBUG_FILE WORK_FOLDER
"""
import re
import sys
import time

import pyatspi

from atspi_client import (Failure, main, application, check, find, find_all, has_state, key, rows, showing, text,
                          type_text, wait_for, window)

SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s*(?:\{.*\})?\s*$")
KEY_TAKEN = "KEYBOARD_EVENT:"
# Orca itself stopped: no key reached it since the step began.
ORCA_HUNG = 3


class OrcaHung(Exception):
    pass


def plain(utterance):
    return utterance.strip().rstrip(".").strip()


class Orca:
    """The utterances in Orca's debug log, read as they are written."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.heard = []
        self.keys = 0
        self.keys_at = {}

    def _read(self):
        with open(self.path, "rb") as log:
            log.seek(self.offset)
            chunk = log.read()
        end = chunk.rfind(b"\n") + 1
        self.offset += end
        for line in chunk[:end].decode("utf-8", "replace").splitlines():
            m = SPOKEN.search(line)
            if m:
                self.heard.append(m.group(1))
            elif KEY_TAKEN in line:
                self.keys += 1

    def mark(self):
        self._read()
        self.keys_at[len(self.heard)] = self.keys
        return len(self.heard)

    def since(self, mark):
        self._read()
        return self.heard[mark:]

    def hears(self, mark, wanted, timeout=10.0):
        """Waits until Orca has said each of `wanted`, in order, since `mark`."""
        wanted = [plain(w) for w in wanted]

        def probe():
            said = [plain(u) for u in self.since(mark)]
            at = 0
            for w in wanted:
                while at < len(said) and said[at] != w:
                    at += 1
                if at == len(said):
                    return None
                at += 1
            return True

        try:
            wait_for(f"Orca to say {wanted}", probe, timeout)
        except Failure:
            self.hung(mark)
            raise Failure(f"Orca did not say {wanted}; it said {self.since(mark)}")

    def hung(self, mark):
        """A step without a word is the program's fault, unless Orca took no
        key since it began: then Orca itself has stopped."""
        self._read()
        if mark in self.keys_at and self.keys == self.keys_at[mark] and not self.since(mark):
            raise OrcaHung(f"Orca took no key since the step began; it said {self.heard[-5:]} before")

    def hears_whole(self, mark, part, timeout=10.0):
        """Waits until Orca has said something that holds all of `part`: a
        text read short by a character does not."""
        try:
            wait_for(f"Orca to say '{part}'", lambda: any(part in u for u in self.since(mark)) or None, timeout)
        except Failure:
            self.hung(mark)
            raise Failure(f"Orca never said all of '{part}'; it said {self.since(mark)}")

    def reads(self, keys, part, timeout=10.0):
        """Presses keys and waits for Orca to say all of `part`."""
        mark = self.mark()
        key(*keys)
        self.hears_whole(mark, part, timeout)

    def after(self, keys, *wanted, timeout=10.0):
        """Presses keys (xdotool names) and waits for Orca to say `wanted`."""
        mark = self.mark()
        key(*keys)
        self.hears(mark, wanted, timeout)
        return self.since(mark)

    def tab_to(self, name, most=12):
        """Tabs until Orca names the control `name` as it takes the focus."""
        for _ in range(most):
            mark = self.mark()
            key("Tab")
            time.sleep(0.3)
            try:
                self.hears(mark, [name], timeout=3.0)
                return
            except Failure:
                continue
        raise Failure(f"{most} presses of Tab never reached '{name}'; Orca said {self.heard[-20:]}")


def focus_row(list_acc):
    """The row with the focus frame, or -1."""
    for i in range(list_acc.childCount):
        if has_state(list_acc.getChildAtIndex(i), pyatspi.STATE_FOCUSED):
            return i
    return -1


def arrows_name_rows(orca, list_acc, moves):
    """After each key of `moves` ("Down", "shift+Up", ...) Orca names the row
    the focus frame moved to."""
    names = rows(list_acc)
    check(len(names) >= 3, f"'{list_acc.name}' shows {len(names)} rows")
    at = focus_row(list_acc)
    for keys in moves:
        at = max(at - 1, 0) if keys.endswith("Up") else min(at + 1, len(names) - 1)
        orca.after((keys,), names[at])
        check(focus_row(list_acc) == at, f"the focus frame is on row {focus_row(list_acc)}, want {at}")


def drawn(main, players):
    return [text(find(main, "label", f"Player {k} team")).strip() for k in range(1, players + 1)]


def main_window(orca, app, main):
    print("-- arrows in Selected Teams name the rows")
    orca.hears(0, ["Selected Teams"], timeout=20)
    arrows_name_rows(orca, find(main, "list", "Selected Teams"), ["Down", "Down", "Up"])

    print("-- arrows in Available Teams name the rows, with Shift as well")
    orca.after(("Tab",), "Available Teams")
    arrows_name_rows(orca, find(main, "list", "Available Teams"), ["Down", "shift+Down", "shift+Down", "Up"])

    print("-- every club may be drawn; four players")
    key("ctrl+a")
    orca.after(("Tab",), "Players selected slider 1")
    orca.after(("Right", "Right", "Right"), "4")
    orca.after(("Tab",), "Select push button")
    key("space")
    orca.tab_to("Pick push button")

    print("-- Pick: Orca says the draw, the focus stays on Pick")
    pick = find(main, "push button", "Pick")
    mark = orca.mark()
    key("space")
    teams = wait_for("a draw", lambda: (lambda t: t if all(t) else None)(drawn(main, 4)))
    orca.hears(mark, ["notification " + ", ".join(f"Player {k} {t}" for k, t in enumerate(teams, 1))])
    check(has_state(pick, pyatspi.STATE_FOCUSED), "Pick lost the focus")

    print("-- the results menu by keys names each player's club; a new draw for player 2 is said")
    orca.after(("shift+F10",), f"Draw again for player 1, now {teams[0]}")
    orca.after(("Down",), f"Draw again for player 2, now {teams[1]}")
    mark = orca.mark()
    key("Return")
    again = wait_for("player 2 drawn again", lambda: (lambda t: t if t[1] != teams[1] else None)(drawn(main, 4)))
    orca.hears(mark, [f"notification Player 2 now {again[1]}"])
    wait_for("the focus back on Pick", lambda: has_state(pick, pyatspi.STATE_FOCUSED))

    print("-- a replay: a time that is not one is shown wrong, then offered again to put right")
    orca.after(("shift+F10",), f"Draw again for player 1, now {again[0]}")
    # Up from the top wraps to the end: past Undo, Reveal and Check to Replay.
    orca.after(("Up", "Up", "Up", "Up"), "Replay a draw...")
    orca.after(("Return",), "Replay a draw dialog")
    instant = text(find(window(app, "dialog", "Replay a draw"), "text", None))
    key("ctrl+a")
    type_text("25:61")
    orca.after(("Return",), "This is not a time of day. Type the time the draw started as hh:mm:ss.zzz in UTC, "
               "for example 20:15:03.250")
    key("Return")
    field = wait_for("the replay box back with the time typed",
                     lambda: next((f for f in find_all(window(app, "dialog", "Replay a draw"), "text")
                                   if text(f) == "25:61"), None))
    check(showing(field), "the replay box is not shown")
    key("ctrl+a")
    type_text(instant)
    mark = orca.mark()
    key("Return")
    orca.hears(mark, ["notification Replay: " + ", ".join(f"Player {k} {t}" for k, t in enumerate(teams, 1))])
    check(drawn(main, 4) == teams, f"the replay gave {drawn(main, 4)}, want {teams}")
    wait_for("the focus back on Pick", lambda: has_state(pick, pyatspi.STATE_FOCUSED))
    return teams


def file_dialog_list(orca, keys):
    """Opens Qt's own file dialog with `keys`; Shift+Tab reaches its list."""
    orca.after(keys, "Open a League file dialog Files of type:")
    orca.after(("shift+Tab",), "Files tree")


def control(orca):
    print("-- control: Qt's own file list, in Load League, names its rows")
    orca.tab_to("Load League push button")
    file_dialog_list(orca, ("space",))
    orca.after(("Down",), "three.lea")
    orca.after(("Up",), "belgium first division.lea")
    orca.after(("Escape",), "Load League push button")


def announced(orca, keys, text, timeout=10.0):
    """Presses keys and waits for the program's announcer to say `text`."""
    orca.after(keys, "notification " + text, timeout=timeout)


def results_menu_item(orca, teams, ups, item):
    """The results menu by keys, `ups` presses of Up from its top: past the
    end it wraps to Undo, Reveal, Check and Replay."""
    orca.after(("shift+F10",), f"Draw again for player 1, now {teams[0]}")
    orca.after(("Up",) * ups, item)


def check_a_draw(orca, app, main, teams):
    print("-- Check a draw: the box is named by its question, Tab reaches OK, the answer is read")
    key("ctrl+c")
    results_menu_item(orca, teams, 3, "Check a draw...")
    orca.after(("Return",), "Check a draw dialog",
               "Paste the draw as it was copied (Copy results), rows, time and selection text")
    orca.after(("Tab",), "OK push button")
    orca.after(("space",), "This draw matches: same teams, same instant, same players")
    orca.after(("Return",), "Pick push button")


def reveal(orca, teams):
    print("-- Reveal one by one: every player, then its club, to the last")
    results_menu_item(orca, teams, 2, "Reveal one by one")
    announced(orca, ("Return",), "Player 1")
    for k, team in enumerate(teams, 1):
        announced(orca, ("space",), f"Player {k}: {team}")
        if k < len(teams):
            announced(orca, ("space",), f"Player {k + 1}")
    orca.after(("space",), "Pick push button")


def undo_to_empty(orca):
    print("-- Undo back before the first draw: the empty results are said")
    # The replay, the new draw for player 2, then the first draw.
    for _ in range(2):
        mark = orca.mark()
        key("ctrl+z")
        wait_for("a draw said again", lambda: any(u.startswith("notification Player 1 ") for u in orca.since(mark)))
    announced(orca, ("ctrl+z",), "Results empty")


def menu_bar(orca):
    print("-- the menu bar: Right and Left say the menu that opened")
    orca.after(("F10",), "League")
    orca.after(("Right",), "Info")
    orca.after(("Down",), "Coming Soon")
    orca.after(("Left",), "League")
    # The first Escape closes the menu and leaves its title marked, which
    # says nothing new; the second leaves the bar.
    key("Escape")
    time.sleep(0.5)
    orca.after(("Escape",), "Pick push button")


def coming_soon(orca):
    print("-- Coming soon: its web address read whole")
    orca.after(("F10",), "League")
    orca.after(("Right",), "Info")
    orca.after(("Down",), "Coming Soon")
    orca.reads(("Return",), "www.example.org/teampicker")
    orca.after(("alt+F4",), "Pick push button")


def editor(orca, app, work):
    print("-- the editor: a club typed is read whole, each club added is said")
    orca.after(("F10",), "League")
    orca.after(("Down",), "Load")
    orca.after(("Down",), "Change/Create")
    orca.after(("Return",), "League teams")
    editor = window(app, "dialog", "Create/Change League file")
    orca.after(("Tab",), "Fill in the team : text")
    type_text("Racing Mechelen")
    orca.after(("Tab",), "Add push button")
    announced(orca, ("space",), "Racing Mechelen added as row 1")
    orca.reads(("shift+Tab",), "Racing Mechelen")
    type_text("Bravo FC")
    orca.after(("Tab",), "Add push button")
    announced(orca, ("space",), "Bravo FC added as row 2")

    print("-- back into the list: the row marked is said")
    orca.after(("shift+Tab",), "Fill in the team : text")
    orca.after(("shift+Tab",), "Racing Mechelen")

    print("-- Save: the name typed is read whole, the new current file said")
    orca.tab_to("Save push button")
    orca.after(("space",), "Save your own LEAGUE files dialog Files of type:")
    type_text("Bravo league.lea")
    orca.after(("shift+Tab",), "Files tree")
    orca.reads(("Tab",), "Bravo league.lea")
    saved = f"{work}/Bravo league.lea"
    announced(orca, ("Return",), f"Current file : {saved}")
    check(text(find(editor, "label", "Current file")) == saved,
          f"the current file shows '{text(find(editor, 'label', 'Current file'))}'")

    print("-- Delete All: the empty list is said")
    orca.tab_to("Delete All push button")
    announced(orca, ("space",), "League teams: empty")

    print("-- Open: the name typed is read whole, the file opened said; arrows in the list name the rows")
    orca.after(("F10",), "League")
    orca.after(("Down",), "Open")
    orca.after(("Return",), "Open a League file dialog Files of type:")
    type_text("three.lea")
    orca.after(("shift+Tab",), "Files tree")
    orca.reads(("Tab",), "three.lea")
    announced(orca, ("Return",), f"Current file : {work}/three.lea")
    orca.tab_to("League teams")
    arrows_name_rows(orca, find(editor, "list", "League teams"), ["Down", "Down", "Up"])
    orca.after(("alt+F4",), "Do you want to save the current league")
    orca.after(("n",), "Load League push button")


def run():
    orca = Orca(sys.argv[1])
    app = application()
    main = window(app, "frame", "Veldor Team  Picker v2.0")
    teams = main_window(orca, app, main)
    check_a_draw(orca, app, main, teams)
    reveal(orca, teams)
    undo_to_empty(orca)
    menu_bar(orca)
    coming_soon(orca)
    control(orca)
    editor(orca, app, sys.argv[2])
    print("-- closing the main window ends the program")
    key("alt+F4")


def run_or_hang():
    try:
        run()
    except OrcaHung as hung:
        print(f"ORCA HUNG: {hung}", file=sys.stderr)
        sys.exit(ORCA_HUNG)


if __name__ == "__main__":
    main(run_or_hang)
