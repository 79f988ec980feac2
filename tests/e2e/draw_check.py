"""A draw copied from one running program and checked in a second one.

usage: draw_check.py PROGRAM WORK_A WORK_B
Both work folders hold the same default league. The first program draws,
draws player 1 again and copies the result; the second, started while the
first still holds the clipboard, offers that text in "Check a draw...", and
answers that it matches; with another selection it says the selection differs.
"""
import subprocess
import sys

import pyatspi

from atspi_client import (APP_NAME, main, check, click, do_action, find, find_all, gone, key, text, wait_for, walk,
                         window)

MAIN_TITLE = "Veldor Team  Picker v2.0"


def application_of(pid):
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == APP_NAME and app.get_process_id() == pid:
                return app
        return None
    return wait_for(f"program {pid} on the accessibility bus", probe, 15.0)


def results_menu(main):
    """The results menu by the Menu key; its shown items that can be chosen."""
    key("Menu")
    popup = wait_for("the results menu", lambda: next(
        (p for p in find_all(main, "popup menu") if p.getState().contains(pyatspi.STATE_SHOWING)), None))

    def items():
        return [c.name for c in (popup.getChildAtIndex(i) for i in range(popup.childCount))
                if c is not None and c.name and c.getState().contains(pyatspi.STATE_SHOWING)
                and c.getState().contains(pyatspi.STATE_SENSITIVE)]
    return wait_for("its items", items)


def choose(main, item):
    items = results_menu(main)
    # A reroll item goes on to name the club the player holds.
    found = next((i for i in items if i == item or i.startswith(item + ", now ")), None)
    check(found is not None, f"'{item}' cannot be chosen in {items}")
    key(*(["Down"] * items.index(found)), "Return")


def check_draw(app, main):
    """Check a draw... with the text it offers; the answer box's text."""
    choose(main, "Check a draw...")
    ask = window(app, "dialog", "Check a draw")
    # The question above it reads as text too; the edit box is named by it.
    question = "Paste the draw as it was copied (Copy results), rows, time and selection"
    field = wait_for("the pasted draw", lambda: next((t for t in find_all(ask, "text") if t.name == question), None))
    offered = text(field)
    click(find(ask, "push button", "OK"))
    gone(app, "dialog", "Check a draw")
    box = window(app, "alert", "Information")
    answer = box.description
    key("Return")
    gone(app, "alert", "Information")
    return offered, answer


def run():
    program, work_a, work_b = sys.argv[1:4]
    a = subprocess.Popen([program], cwd=work_a, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    b = None
    try:
        app_a = application_of(a.pid)
        main_a = window(app_a, "frame", MAIN_TITLE)
        print("-- the first program draws, draws player 1 again, and copies")
        do_action(find(main_a, "push button", "Pick"), "Press")
        wait_for("a club for player 1", lambda: text(find(main_a, "label", "Player 1 team")).strip())
        choose(main_a, "Draw again for player 1")
        wait_for("the reroll noted", lambda: "Drawn again afterwards for player 1" in next(
            r for r in walk(main_a) if r.name == "Results").description)
        key("ctrl+c")

        print("-- the second program, on the same league, offers the copied draw and finds it matches")
        b = subprocess.Popen([program], cwd=work_b, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        app_b = application_of(b.pid)
        main_b = window(app_b, "frame", MAIN_TITLE)
        offered, answer = check_draw(app_b, main_b)
        check(offered.startswith("1: ") and "\nDrawn again afterwards for player 1\nFrom 18 selected teams, "
              "fingerprint " in offered, f"offered '{offered}'")
        check(answer == "This draw matches: same teams, same instant, same players", f"answer '{answer}'")

        print("-- with fewer teams selected, the second program says the selection differs")
        available = find(main_b, "list", "Available Teams")
        click(available.getChildAtIndex(0))
        click(find(main_b, "push button", "Select"))
        wait_for("one team selected", lambda: text(find(main_b, "label", "Selected teams count")) == "1")
        _, answer = check_draw(app_b, main_b)
        check(answer.startswith("The selection differs: 1 team, fingerprint "), f"answer '{answer}'")

        for main in (main_b, main_a):
            click(find(main, "push button", "Close"))
        for p in (b, a):
            check(p.wait(timeout=10) == 0, f"program {p.pid} ended with {p.returncode}")
    finally:
        for p in (a, b):
            if p is not None and p.poll() is None:
                p.kill()
                p.wait()


if __name__ == "__main__":
    main(run)
