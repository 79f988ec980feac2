"""The program's accessibility tree as a screen reader sees it over AT-SPI.

usage: accessibility_check.py LEAGUE_FILE
The program runs already, started in a folder with LEAGUE_FILE as its default
league and the shipped readme.txt.
"""
import subprocess
import sys
import time

import pyatspi

from atspi_client import (main, application, check, click, do_action, find, find_all, gone, key,
                          relation_targets, role, rows, text, wait_for, walk, window)


def league_names(path):
    data = open(path, "rb").read()
    try:
        decoded = data.decode("utf-8")
    except UnicodeDecodeError:
        decoded = data.decode("cp1252")
    return [line for line in decoded.splitlines()]


def main_window(app, league):
    main = window(app, "frame", "Veldor Team  Picker v2.0")

    print("-- buttons are push buttons named by their captions, each with a press action")
    for name in ["Select", "Help", "Info", "Pick", "Load League", "Close"]:
        button = find(main, "push button", name)
        check("Press" in [button.queryAction().getName(i) for i in range(button.queryAction().nActions)],
              f"'{name}' cannot be pressed")
        check(button.description, f"'{name}' has no description")

    print("-- the menus")
    menus = {m.name: [c.name for c in find_all(m, "menu item")][1:] for m in find_all(main, "menu item")
             if m.name in ("League", "Info")}
    check(menus == {"League": ["Load", "Change/Create"], "Info": ["Help", "Coming Soon", "About ..."]},
          f"menus {menus}")

    print("-- both lists carry the default league, named after their captions")
    expected = sorted(league, key=str.casefold)
    for name, caption in [("Available Teams", "Available Teams"), ("Selected Teams", "Selected Teams")]:
        lst = find(main, "list", name)
        check(rows(lst) == expected, f"{name} rows {rows(lst)}, want {expected}")
        check(all(role(lst.getChildAtIndex(i)) == "list item" for i in range(lst.childCount)),
              f"{name} rows are not list items")
        # Qt's list views report no relations of their own; the caption points at the list.
        targets = [t.name for t in relation_targets(find(main, "label", caption), pyatspi.RELATION_LABEL_FOR)]
        check(targets == [name], f"the caption '{caption}' labels {targets}")
    check(find(main, "list", "Available Teams").description == "use CTRL and SHIFT to multiselect",
          "the Available Teams list does not say how to choose several")
    for name in ["Selected teams count", "Available teams count"]:
        check(text(find(main, "label", name)) == str(len(league)), f"{name} is not {len(league)}")

    print("-- the results column: 'Player k' beside 'Player k team', nothing drawn yet")
    for k in range(1, 17):
        number = find(main, "label", f"Player {k}")
        check(text(number) == f"{k}:", f"Player {k} reads '{text(number)}'")
        result = find(main, "label", f"Player {k} team")
        check(text(result) == " ", f"Player {k} team reads '{text(result)}' before a draw")
        labels = [t.name for t in relation_targets(result, pyatspi.RELATION_LABELLED_BY)]
        check(labels == [f"Player {k}"], f"Player {k} team labelled by {labels}")

    print("-- the players control is a slider from 1 to 16; Increase moves it and its number follows")
    bar = find(main, "slider", "Players")
    value = bar.queryValue()
    check((value.minimumValue, value.maximumValue, value.currentValue) == (1, 16, 1),
          f"slider {value.minimumValue}..{value.maximumValue} at {value.currentValue}")
    do_action(bar, "Increase")
    do_action(bar, "Increase")
    wait_for("3 players", lambda: text(find(main, "label", "Number of players")) == "3")

    print("-- Pick through its AT-SPI action: three different teams of the league, the rest blank")
    do_action(find(main, "push button", "Pick"), "Press")
    # Read until the rows hold whole names: a client may see a row's new text
    # cut to the length it cached for the old one.
    drawn = wait_for("the draw", lambda: (lambda t: t if all(n in league for n in t[:3]) else None)(
        [text(find(main, "label", f"Player {k} team")) for k in range(1, 17)]))
    check(all(t in league for t in drawn[:3]) and len(set(drawn[:3])) == 3, f"drawn {drawn[:3]}")
    check(drawn[3:] == [" "] * 13, f"players 4 to 16 read {drawn[3:]}")
    print("   drawn:", drawn[:3])

    status = find(main, "status bar", "Status bar")
    check(status.childCount == 3, f"status bar with {status.childCount} panels")
    return main


def editor(app, main):
    print("-- League > Change/Create opens the editor; its controls")
    click(find(main, "menu item", "League"))
    click(find(main, "menu item", "Change/Create"))
    ed = window(app, "dialog", "Create/Change League file")
    bar = find_all(ed, "menu bar")[0]
    menus = [bar.getChildAtIndex(i).name for i in range(bar.childCount)]
    check(menus == ["League", "Team"], f"the editor's menus are {menus}")
    find(ed, "list", "League teams")
    find(ed, "text", "Team name")
    for name in ["Add", "Save", "Open", "Delete All", "Close"]:
        find(ed, "push button", name)
    current = find(ed, "label", "Current file")
    check(text(current) == "<void>", f"current file '{text(current)}'")
    check([t.name for t in relation_targets(current, pyatspi.RELATION_LABELLED_BY)] == ["Current file :"],
          "the current file is not labelled by its caption")

    print("-- closing asks in an alert; No closes it")
    click(find(ed, "push button", "Close"))
    box = window(app, "alert", "Confirm")
    check(box.description == "Do you want to save the current league", f"question '{box.description}'")
    for name in ["Yes", "No"]:
        find(box, "push button", name)
    click(find(box, "push button", "No"))
    gone(app, "alert", "Confirm")
    gone(app, "dialog", "Create/Change League file")


def menu_items(popup):
    """The shown items of a popup menu: (name, sensitive), separators left out."""
    items = []
    for i in range(popup.childCount):
        item = popup.getChildAtIndex(i)
        if item is not None and role(item) == "menu item" and item.name and item.getState().contains(
                pyatspi.STATE_SHOWING):
            items.append((item.name, item.getState().contains(pyatspi.STATE_SENSITIVE)))
    return items


def results_popup(main):
    """The results menu, opened with the Menu key as a keyboard user does."""
    key("Menu")
    popup = wait_for("the results menu in the accessibility tree",
                     lambda: next((p for p in find_all(main, "popup menu") if p.getState().contains(
                         pyatspi.STATE_SHOWING)), None))
    return popup, wait_for("its items", lambda: menu_items(popup))


def choose(items, name):
    """Down presses from the first item that can be chosen to the named one, then Return."""
    sensitive = [n for n, on in items if on]
    check(name in sensitive, f"'{name}' cannot be chosen in {items}")
    key(*(["Down"] * sensitive.index(name)), "Return")


def results_by_keys(app, main, league, drawn):
    teams = lambda: [text(find(main, "label", f"Player {k} team")) for k in range(1, 4)]
    results = wait_for("the results column", lambda: next((a for a in walk(main) if a.name == "Results"), None))
    note = results.description
    check(note.startswith("Drawn at ") and note.endswith(" UTC"), f"the results column says '{note}'")
    instant = note.split()[2]

    print("-- the Menu key opens the results menu; the instant is its first line, read only")
    popup, items = results_popup(main)
    check(items[0] == (note, False), f"first line {items[0]}, want '{note}' disabled")
    names = [n for n, _ in items]
    again = [f"Draw again for player {k}, now {drawn[k - 1]}" for k in (1, 2, 3)]
    check(names[1:4] == again and "Replay a draw..." in names
          and names[names.index("Replay a draw...") + 1:]
          == ["Check a draw...", "Reveal one by one", "Undo\tCtrl+Z", "Redo\tCtrl+Shift+Z"],
          f"results menu {names}")

    print("-- a new draw for player 2 by keys alone")
    choose(items, again[1])
    rerolled = wait_for("player 2 drawn again", lambda: (lambda t: t if t[1] != drawn[1] else None)(teams()))
    check(rerolled[0] == drawn[0] and rerolled[2] == drawn[2], f"the others changed: {drawn[:3]} -> {rerolled}")
    check(rerolled[1] in league and rerolled[1] not in drawn[:3], f"player 2 got '{rerolled[1]}'")
    check(results.description == note + "\nDrawn again afterwards for player 2",
          f"the results column says '{results.description}'")
    print("   player 2 now:", rerolled[1])

    print("-- a replay of the draw at its instant by keys alone gives the draw back")
    popup, items = results_popup(main)
    choose(items, "Replay a draw...")
    ask = window(app, "dialog", "Replay a draw")
    field = wait_for("the instant to replay", lambda: next(iter(find_all(ask, "text")), None))
    check(text(field) == instant, f"the replay offers '{text(field)}', want '{instant}'")
    key("Return")
    gone(app, "dialog", "Replay a draw")
    wait_for("the draw as it was", lambda: teams() == drawn[:3])
    check(results.description == f"Replay of the draw at {instant} UTC", f"after the replay '{results.description}'")

    print("-- Reveal one by one by keys alone: each revealed pair is announced")
    popup, items = results_popup(main)
    choose(items, "Reveal one by one")
    reveal = window(app, "frame", "Reveal one by one")
    extents = wait_for("the reveal window maximised", lambda: (
        lambda e: e if e.width >= 1200 and e.height >= 900 else None)(
            reveal.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)))
    print(f"   {extents.width}x{extents.height} on a 1280x1024 screen")
    announcer = next(iter(find_all(reveal, "notification")), None)
    check(announcer is not None, "the reveal window has no announcer")
    wait_for("player 1 spoken", lambda: announcer.name == "Player 1")
    key("space")
    wait_for("player 1's club spoken", lambda: announcer.name == f"Player 1: {drawn[0]}")
    key("Return")
    wait_for("player 2 spoken", lambda: announcer.name == "Player 2")
    key("Escape")
    gone(app, "frame", "Reveal one by one")


def help_and_info(app, main):
    print("-- Help shows the help text")
    click(find(main, "push button", "Help"))
    hw = window(app, "dialog", "Help")
    memo = find(hw, "text", "Help text")
    check(text(memo).startswith("VELDOR TEAM PICKER"), f"help text begins '{text(memo)[:30]}'")
    click(find(hw, "push button", "Close"))
    gone(app, "dialog", "Help")

    print("-- Info shows the coming-soon window with its address; Escape leaves it open, its close control closes it")
    click(find(main, "push button", "Info"))
    info = window(app, "dialog", "Coming Soon ...")
    address = find(info, "text", "More info")
    check(text(address).startswith("www."), f"address '{text(address)}'")
    key("Escape")
    time.sleep(0.5)
    window(app, "dialog", "Coming Soon ...", timeout=1)
    subprocess.run(["wmctrl", "-c", "Coming Soon ..."], check=True)
    gone(app, "dialog", "Coming Soon ...")

    print("-- Info > About ... is an information alert; Return closes it")
    click(find(main, "menu item", "Info"))
    click(find(main, "menu item", "About ..."))
    box = window(app, "alert", "Information")
    check(box.description.startswith("Veldor Teampicker v2.12"), f"about text '{box.description}'")
    key("Return")
    gone(app, "alert", "Information")


def run():
    league = league_names(sys.argv[1])
    app = application()
    main = main_window(app, league)
    drawn = [text(find(main, "label", f"Player {k} team")) for k in range(1, 4)]
    results_by_keys(app, main, league, drawn)
    editor(app, main)
    help_and_info(app, main)
    print("-- Close ends the program")
    click(find(main, "push button", "Close"))


if __name__ == "__main__":
    main(run)
