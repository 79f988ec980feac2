"""A draw copied from one running program and checked in a second one.

usage: draw_check.py PROGRAM WORK_A WORK_B
Both work folders hold the same default league. The first program draws,
draws player 1 again and copies the result; the second, started while the
first still holds the clipboard, offers that text in "Check a draw...", and
answers that it matches. The first then makes a fair draw with the group's
words; the second finds it matches, and does not once a word, the secret or
the commitment is changed. With another selection it says the selection differs.
"""
import subprocess
import sys

import pyatspi

from atspi_client import (APP_NAME, Failure, main, check, click, do_action, find, find_all, gone, key, text, type_text,
                         wait_for, walk, window)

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
    # The key goes where the focus is: after a box closes, the window under it
    # takes the focus back a moment later on a busy machine. A key that still
    # went nowhere is sent once more.
    wait_for("the main window active", lambda: main.getState().contains(pyatspi.STATE_ACTIVE))
    for attempt in range(3):
        key("Menu")
        try:
            popup = wait_for("the results menu", lambda: next(
                (p for p in find_all(main, "popup menu") if p.getState().contains(pyatspi.STATE_SHOWING)), None),
                5.0)
            break
        except Failure:
            if attempt == 2:
                raise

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


def check_draw(app, main, edit=None):
    """Check a draw... with the text it offers, or with one character of it
    typed over: edit(text) gives where and which; the answer box's text."""
    choose(main, "Check a draw...")
    ask = window(app, "dialog", "Check a draw")
    # The question above it reads as text too; the edit box is named by it.
    question = "Paste the draw as it was copied (Copy results), rows, time and selection"
    field = wait_for("the pasted draw", lambda: next((t for t in find_all(ask, "text") if t.name == question), None))
    offered = text(field)
    if edit is not None:
        at, character = edit(offered)
        changed = offered[:at] + character + offered[at + 1:]
        field.queryText().setCaretOffset(at)
        key("shift+Right")
        type_text(character)
        wait_for("the changed text", lambda: text(field) == changed)
    # Pressed, not clicked: a pointer already over the button would keep
    # xdotool waiting for a move.
    do_action(find(ask, "push button", "OK"), "Press")
    gone(app, "dialog", "Check a draw")
    box = window(app, "alert", "Information")
    answer = box.description
    # Pressed through its action too: a key sent before the box has the
    # focus would reach the window below.
    do_action(find(box, "push button", "OK"), "Press")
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

        # Closed, so that the keys go to the first program again: the second window stands over it.
        click(find(main_b, "push button", "Close"))
        check(b.wait(timeout=10) == 0, f"program {b.pid} ended with {b.returncode}")

        print("-- the first program makes a fair draw for 16 with the group's words, and copies it")
        wait_for("the first program active", lambda: main_a.getState().contains(pyatspi.STATE_ACTIVE))
        bar = find(main_a, "slider", "Players")
        for _ in range(15):
            do_action(bar, "Increase")
        wait_for("16 players", lambda: text(find(main_a, "label", "Number of players")) == "16")
        choose(main_a, "Fair draw with the group...")
        ask = window(app_a, "dialog", "Fair draw with the group")
        # A line edit, named by the question above it, holding the line to post.
        commitment = text(wait_for("the commitment", lambda: next(
            (t for t in find_all(ask, "text") if text(t).startswith("Fair draw, commitment ")), None)))
        check(commitment.startswith("Fair draw, commitment ") and len(commitment) == 22 + 32,
              f"commitment '{commitment}'")
        click(find(ask, "push button", "OK"))
        words = wait_for("the question for the words", lambda: next(
            (d for d in find_all(app_a, "dialog", "Fair draw with the group")
             if any(t.name.startswith("2. ") for t in find_all(d, "text"))), None))
        type_text("pancake")
        key("ctrl+Return")  # a new line in the box: Return alone answers it
        type_text("42")
        click(find(words, "push button", "OK"))
        gone(app_a, "dialog", "Fair draw with the group")
        wait_for("the fair draw noted", lambda: next(
            r for r in walk(main_a) if r.name == "Results").description == commitment)
        key("ctrl+c")

        print("-- the second program, started again, finds it matches, and not once a word, the secret or the "
              "commitment changed")
        b = subprocess.Popen([program], cwd=work_b, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        app_b = application_of(b.pid)
        main_b = window(app_b, "frame", MAIN_TITLE)
        offered, answer = check_draw(app_b, main_b)
        check(offered.startswith("1: ") and commitment + "\nSecret " in offered
              and "\nWord: 42\nWord: pancake\nFrom 18 selected teams, fingerprint " in offered, f"offered '{offered}'")
        check(answer.startswith("This fair draw matches: the secret fits the commitment " + commitment[22:]),
              f"answer '{answer}'")
        def other_digit(t, at):
            return at, "1" if t[at] != "1" else "2"
        _, answer = check_draw(app_b, main_b, lambda t: (t.index("Word: pancake") + 6, "P"))
        check(answer.startswith("Player "), f"answer to a changed word '{answer}'")
        _, answer = check_draw(app_b, main_b, lambda t: other_digit(t, t.index("\nSecret ") + 8))
        check(answer.startswith("The secret does not fit the commitment"), f"answer to a changed secret '{answer}'")
        _, answer = check_draw(app_b, main_b, lambda t: other_digit(t, t.index(commitment) + len(commitment) - 1))
        check(answer.startswith("The secret does not fit the commitment"), f"answer to another commitment '{answer}'")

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
