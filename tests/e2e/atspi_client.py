"""A small client of the accessibility tree (AT-SPI) for the program tests.

It finds the program's windows and controls by role and accessible name,
reads their text, states and places, and works them the way a person or a
screen reader does: xdotool's input events at the place AT-SPI gives, or an
AT-SPI action. Every wait has a deadline; a failed check raises Failure.
"""
import subprocess
import sys
import time

import pyatspi

APP_NAME = "Veldor Team Picker"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def main(run):
    """Runs a check script's run(); a Failure is its one line and exit 1."""
    try:
        run()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)


def wait_for(what, probe, timeout=10.0):
    """Calls probe until it gives something true; returns that."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = probe()
            if value:
                return value
        except (Failure, LookupError, RuntimeError) as error:
            last_error = error
        except Exception as error:  # a control that went away under us
            last_error = error
        time.sleep(0.1)
    raise Failure(f"timed out waiting for {what}" + (f" ({last_error})" if last_error else ""))


def application(timeout=15.0):
    def probe():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == APP_NAME:
                return app
        return None
    return wait_for(f"the application '{APP_NAME}' on the accessibility bus", probe, timeout)


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def role(acc):
    return acc.getRoleName()


def find_all(root, role_name, name=None):
    return [a for a in walk(root) if role(a) == role_name and (name is None or a.name == name)]


def find(root, role_name, name, timeout=10.0):
    """The one showing control of this role and name under root."""
    def probe():
        found = [a for a in find_all(root, role_name, name) if showing(a)]
        check(len(found) <= 1, f"{len(found)} controls '{role_name}' named '{name}'")
        return found[0] if found else None
    return wait_for(f"{role_name} '{name}'", probe, timeout)


def window(app, role_name, name, timeout=10.0):
    """A top-level window of the program, once it is shown."""
    def probe():
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and role(w) == role_name and w.name == name and showing(w):
                return w
        return None
    return wait_for(f"the window {role_name} '{name}'", probe, timeout)


def gone(app, role_name, name, timeout=10.0):
    def probe():
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and role(w) == role_name and w.name == name and showing(w):
                return False
        return True
    wait_for(f"the window {role_name} '{name}' to close", probe, timeout)


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def has_state(acc, state):
    return acc.getState().contains(state)


def text(acc):
    # To the end, whatever length a cache still holds for the text before.
    return acc.queryText().getText(0, -1)


def rows(list_acc):
    return [list_acc.getChildAtIndex(i).name for i in range(list_acc.childCount)]


def selected_rows(list_acc):
    return [c.name for c in (list_acc.getChildAtIndex(i) for i in range(list_acc.childCount))
            if has_state(c, pyatspi.STATE_SELECTED)]


def relation_targets(acc, relation):
    for r in acc.getRelationSet():
        if r.getRelationType() == relation:
            return [r.getTarget(i) for i in range(r.getNTargets())]
    return []


def actions(acc):
    a = acc.queryAction()
    return [a.getName(i) for i in range(a.nActions)]


def do_action(acc, name):
    """An AT-SPI action. Only for actions that open nothing modal: the
    program answers the call once the action has run."""
    a = acc.queryAction()
    for i in range(a.nActions):
        if a.getName(i) == name:
            check(a.doAction(i), f"action {name} on '{acc.name}' failed")
            return
    raise Failure(f"'{acc.name}' has no action {name}: {actions(acc)}")


def centre(acc):
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check(e.width > 0 and e.height > 0, f"'{acc.name}' has no size on screen")
    return e.x + e.width // 2, e.y + e.height // 2


# ---- input events --------------------------------------------------------

def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def click(acc, modifiers=()):
    """A left click in the middle of the control, with keys held down."""
    x, y = centre(acc)
    xdotool("mousemove", "--sync", x, y)
    for m in modifiers:
        xdotool("keydown", m)
    xdotool("click", 1)
    for m in reversed(modifiers):
        xdotool("keyup", m)


def key(*keys):
    """Keys as xdotool names them ("Tab", "alt+l", "Return"), one after another."""
    xdotool("key", "--delay", 30, *keys)


def type_text(s):
    xdotool("type", "--delay", 20, s)
