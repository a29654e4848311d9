#!/usr/bin/env python3
"""Reads the program's accessibility tree and focus events from the AT-SPI bus, as a screen reader
does, for tst_atspi.

  atspi_probe.py PID tree        prints "TREE <json>" (every focusable object: role, name, states;
                                 every named group), then "READY", then "FOCUS <json>" for the
                                 first object that takes the focus, and ends.
  atspi_probe.py PID transcript  prints "READY", then one "SAY <text>" line per focus change, worded
                                 as a screen reader speaks it, until stdin closes.

Prints "NOBUS <reason>" and ends with 0 when the bus or the program cannot be reached.
"""
import json
import sys
import threading

try:
    import pyatspi
    from gi.repository import GLib
except Exception as error:  # pyatspi (python3-pyatspi) missing
    print("NOBUS python3-pyatspi cannot be loaded: %s" % error, flush=True)
    sys.exit(0)

GROUP_ROLES = {"panel", "grouping", "page tab", "table", "dialog", "frame", "internal frame"}


def find_app(pid):
    try:
        desktop = pyatspi.Registry.getDesktop(0)
    except Exception as error:
        return None, "the registry cannot be reached: %s" % error
    for _ in range(100):  # the program registers as it starts
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    return app, None
            except Exception:
                continue
        GLib.usleep(100000)
    return None, "no application with process id %d on the bus" % pid


def states_of(obj):
    return sorted(pyatspi.stateToString(s) for s in obj.getState().getStates())


def walk(obj, out, depth=0, limit=6000):
    if obj is None or len(out["focusable"]) + len(out["groups"]) > limit or depth > 40:
        return
    try:
        role = obj.getRoleName()
        name = obj.name or ""
        states = states_of(obj)
    except Exception:
        return
    if "showing" not in states and depth > 2:
        return
    if "focusable" in states:
        out["focusable"].append({"role": role, "name": name, "states": states})
    elif role in GROUP_ROLES and name:
        out["groups"].append({"role": role, "name": name})
    for child in obj:
        walk(child, out, depth + 1, limit)


def value_of(obj):
    try:
        text = obj.queryText()
        return text.getText(0, -1)
    except Exception:
        return None


def spoken(obj, previous_groups):
    """The words a screen reader says for a focused object: the groups newly entered, the name,
    the role, the states that matter, the value."""
    groups = []
    parent = obj.parent
    while parent is not None and parent.getRoleName() not in ("frame", "application"):
        if parent.getRoleName() in GROUP_ROLES and parent.name:
            groups.insert(0, "%s %s" % (parent.name, parent.getRoleName()))
        parent = parent.parent
    entered = [g for g in groups if g not in previous_groups]
    role = obj.getRoleName()
    states = states_of(obj)
    words = entered + [obj.name or "(no name)", role]
    if role == "table cell":  # a cell is told with its column's caption
        try:
            table = obj.parent.queryTable()
            index = obj.getIndexInParent()
            column = table.getColumnAtIndex(index)
            row = table.getRowAtIndex(index)
            words = entered + ["%s, row %d" % (table.getColumnDescription(column), row + 1),
                               obj.name or "blank", role]
        except Exception:
            pass
    if role in ("radio button", "check box", "toggle button"):
        words.append("checked" if "checked" in states else "not checked")
    if "editable" not in states and role in ("text", "password text"):
        words.append("read only")
    if "enabled" not in states:
        words.append("unavailable")
    value = value_of(obj)
    if value:
        words.append(value.replace("\r", " ").replace("\n", " ").strip())
    return ", ".join(w for w in words if w), groups


def main():
    pid = int(sys.argv[1])
    mode = sys.argv[2] if len(sys.argv) > 2 else "tree"
    app, reason = find_app(pid)
    if app is None:
        print("NOBUS " + reason, flush=True)
        return 0
    loop = GLib.MainLoop()
    state = {"groups": []}

    def on_focus(event):
        if not event.detail1:
            return
        obj = event.source
        if mode == "tree":
            print("FOCUS " + json.dumps({"role": obj.getRoleName(), "name": obj.name or "",
                                         "states": states_of(obj)}), flush=True)
            loop.quit()
        else:
            text, state["groups"] = spoken(obj, state["groups"])
            print("SAY " + text, flush=True)

    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
    if mode == "tree":
        out = {"focusable": [], "groups": []}
        walk(app, out)
        print("TREE " + json.dumps(out), flush=True)
        GLib.timeout_add_seconds(30, loop.quit)
    else:
        # Until the test closes stdin.
        def watch_stdin():
            sys.stdin.read()
            GLib.idle_add(loop.quit)
        threading.Thread(target=watch_stdin, daemon=True).start()
    print("READY", flush=True)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
