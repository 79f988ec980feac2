"""The installed program opened on a league, as a file manager opens one:
that league is in both lists, not the default one.

usage: installed_league_check.py LEAGUE_FILE
The program runs already, started through its menu entry's Exec line with
the file in place of %f.
"""
import subprocess
import sys

from atspi_client import main, application, check, click, find, rows, text, wait_for, window

MAIN = "Veldor Team  Picker v2.0"


def run():
    league_file = sys.argv[1]
    names = sorted(open(league_file, "rb").read().decode("utf-8").splitlines(), key=str.casefold)
    app = application()
    main = window(app, "frame", MAIN)
    print(f"-- {league_file} in both lists")
    for name in ("Available Teams", "Selected Teams"):
        lst = find(main, "list", name)
        wait_for(f"{name}: {names}", lambda: rows(lst) == names)
    check(text(find(main, "label", "Available teams count")) == str(len(names)), "available count")

    print("-- the task bar names the application; the caption stays")
    ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{MAIN}$"],
                         capture_output=True, text=True).stdout.split()
    check(len(ids) == 1, f"one main window, found {ids}")
    for prop in ("WM_ICON_NAME", "_NET_WM_ICON_NAME"):
        shown = wait_for(f"{prop} set", lambda: (lambda out: out if "=" in out else None)(
            subprocess.run(["xprop", "-id", ids[0], prop], capture_output=True, text=True).stdout.strip()))
        check(shown.endswith('= "Veldor Team Picker"'), f"{prop}: {shown}")
    print("-- Close ends the program")
    click(find(main, "push button", "Close"))


if __name__ == "__main__":
    main(run)
