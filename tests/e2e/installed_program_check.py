"""A new user's first session with the installed program, driven as a person
would: mouse clicks and keys from xdotool, the results read through AT-SPI.

usage: installed_program_check.py HOME LEAGUE_FILE SHIPPED_LEAGUE
The program runs already, started by its launcher in a fresh HOME.
"""
import os
import sys

import pyatspi

from atspi_client import (Failure, main, application, check, click, do_action, find, find_all, gone, has_state, key,
                          rows, selected_rows, text, type_text, wait_for, window)

MAIN = "Veldor Team  Picker v2.0"
EDITOR = "Create/Change League file"


def names_in(path):
    return [line for line in open(path, "rb").read().decode("utf-8").splitlines()]


def sort_like_the_lists(names):
    return sorted(names, key=str.casefold)


def results(main):
    return [text(find(main, "label", f"Player {k} team")) for k in range(1, 17)]


def wait_rows(lst, expected, what):
    wait_for(f"{what}: {expected}", lambda: rows(lst) == expected)


def choose_file(app, title, path):
    """The real Qt file dialog: the name typed into its name box, then Return."""
    dialog = window(app, "dialog", title)
    wait_for("the file name box to have the focus",
             lambda: any(focused(t) for t in find_all(dialog, "text")))
    key("ctrl+a")
    type_text(path)
    key("Return")
    try:
        gone(app, "dialog", title, timeout=2)
    except Failure:
        # The name box's list of completions may take the first Return.
        print("   (a second Return for the completion list)")
        key("Return")
        gone(app, "dialog", title)


def focused(acc):
    return has_state(acc, pyatspi.STATE_FOCUSED)


def activate(win, anchor):
    """A click on a quiet spot of the window makes it the active one."""
    click(anchor)
    wait_for(f"'{win.name}' to become active", lambda: has_state(win, pyatspi.STATE_ACTIVE))


def run():
    home, first_league, shipped = sys.argv[1:4]
    folder = os.path.join(home, "Veldor Team Picker")
    app = application()
    main = window(app, "frame", MAIN)
    available = find(main, "list", "Available Teams")
    selected = find(main, "list", "Selected Teams")

    print("-- started by the launcher in the user's own folder: the shipped league is loaded")
    wait_rows(available, sort_like_the_lists(names_in(shipped)), "the shipped league")

    print("-- League > Load, cancelled: nothing changes")
    click(find(main, "menu item", "League"))
    click(find(main, "menu item", "Load"))
    window(app, "dialog", "Open a League file")
    key("Escape")
    gone(app, "dialog", "Open a League file")
    check(rows(available) == sort_like_the_lists(names_in(shipped)), "the cancelled Load changed the list")

    print("-- League > Load, the path typed into the real file dialog")
    click(find(main, "menu item", "League"))
    click(find(main, "menu item", "Load"))
    choose_file(app, "Open a League file", first_league)
    league = sort_like_the_lists(names_in(first_league))
    wait_rows(available, league, "the loaded league")
    wait_rows(selected, league, "the loaded league, selected")
    check(text(find(main, "label", "Available teams count")) == str(len(league)), "available count")

    print("-- teams chosen with a click, Shift+click and Ctrl+clicks")
    item = lambda i: available.getChildAtIndex(i)  # noqa: E731
    click(item(0))
    click(item(2), ["shift"])
    click(item(4), ["ctrl"])
    click(item(1), ["ctrl"])
    chosen = [league[i] for i in (0, 2, 4)]
    wait_for(f"rows {chosen} selected", lambda: selected_rows(available) == chosen)
    click(find(main, "push button", "Select"))
    wait_rows(selected, chosen, "the chosen teams")
    check(text(find(main, "label", "Selected teams count")) == "3", "selected count")

    print("-- three players, with the arrow keys on the slider")
    bar = find(main, "slider", "Players")
    key("shift+Tab")
    wait_for("the slider to have the focus", lambda: focused(bar))
    key("Right", "Right")
    wait_for("3 players", lambda: text(find(main, "label", "Number of players")) == "3")

    print("-- Pick: each of the three players gets a different chosen team")
    click(find(main, "push button", "Pick"))
    drawn = wait_for("the draw", lambda: (lambda r: r if r[0] != " " else None)(results(main)))
    check(sorted(drawn[:3]) == sorted(chosen) and drawn[3:] == [" "] * 13, f"drawn {drawn}")
    print("   drawn:", drawn[:3])

    print("-- League > Change/Create: three names typed into the editor and added")
    click(find(main, "menu item", "League"))
    click(find(main, "menu item", "Change/Create"))
    editor = window(app, "dialog", EDITOR)
    teams = find(editor, "list", "League teams")
    name = find(editor, "text", "Team name")
    key("Tab")
    wait_for("the name box to have the focus", lambda: focused(name))
    for team in ["Lions", "Tigers"]:
        key("ctrl+a")
        type_text(team)
        key("Tab", "space", "shift+Tab")  # "+" by the keyboard
    click(name)
    key("ctrl+a")
    type_text("Bears")
    click(find(editor, "push button", "Add"))
    made = ["Lions", "Tigers", "Bears"]
    wait_rows(teams, made, "the typed teams")

    print("-- League > Save (Alt+L, S): a bare name lands in the user's folder with .lea")
    key("alt+l", "s")
    choose_file(app, "Save your own LEAGUE files", "zoo")
    saved = os.path.join(folder, "zoo.lea")
    wait_for("the current file", lambda: text(find(editor, "label", "Current file")) == saved)
    check(open(saved, "rb").read() == b"Lions\r\nTigers\r\nBears\r\n", f"{saved} holds {open(saved, 'rb').read()!r}")
    # With no window manager nobody gives the editor the keyboard back when
    # the dialog closes; a click on it does, as on a desktop.
    activate(editor, find(editor, "label", "Fill in the team :"))

    print("-- Alt+C closes the editor; the question is answered No with Alt+N")
    key("alt+c")
    box = window(app, "alert", "Confirm")
    check(box.description == "Do you want to save the current league", f"question '{box.description}'")
    key("alt+n")
    gone(app, "alert", "Confirm")
    gone(app, "dialog", EDITOR)

    print("-- the saved league loaded in the main window with Load League, and drawn from")
    click(find(main, "push button", "Load League"))
    choose_file(app, "Open a League file", saved)
    zoo = sort_like_the_lists(made)
    wait_rows(available, zoo, "the saved league")
    click(item(0))
    click(item(2), ["shift"])
    wait_for("all three selected", lambda: selected_rows(available) == zoo)
    click(find(main, "push button", "Select"))
    wait_rows(selected, zoo, "the saved league, selected")
    do_action(find(main, "push button", "Pick"), "Press")
    drawn = wait_for("a draw from the saved league",
                     lambda: (lambda r: r if sorted(r[:3]) == zoo else None)(results(main)))
    check(drawn[3:] == [" "] * 13, f"drawn {drawn}")
    print("   drawn:", drawn[:3])

    print("-- Close ends the program")
    click(find(main, "push button", "Close"))


if __name__ == "__main__":
    main(run)
