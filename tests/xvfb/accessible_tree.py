#!/usr/bin/env python3
"""Reads a program's windows as a screen reader does, through AT-SPI.

The program runs with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on the same
session bus. Arguments: the program's pid, then one of
  labels          every label that shows in the main window, one a line:
                  "x y width height text", on the screen;
  texts CAPTION   every name, description and text held by the window so
                  captioned and all it contains, shown or not, one a line.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def application(pid):
    desktop = Atspi.get_desktop(0)
    for k in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(k)
        if app is not None and app.get_process_id() == pid:
            # A window shown since the last look would be missing from
            # what the library keeps of the tree.
            app.clear_cache()
            return app
    return None


def nodes(node):
    yield node
    for k in range(node.get_child_count()):
        child = node.get_child_at_index(k)
        if child is not None:
            yield from nodes(child)


def windows(pid):
    app = application(pid)
    if app is None:
        return []
    return [app.get_child_at_index(k) for k in range(app.get_child_count())]


def labels(pid):
    for window in windows(pid):
        if window is None or window.get_name() != "Quorvel  ":
            continue
        found = []
        for node in nodes(window):
            if node.get_role() != Atspi.Role.LABEL:
                continue
            if not node.get_state_set().contains(Atspi.StateType.SHOWING):
                continue
            box = node.get_extents(Atspi.CoordType.SCREEN)
            found.append(f"{box.x} {box.y} {box.width} {box.height} {node.get_name()}")
        if found:
            return found
    return None


def texts(pid, caption):
    for window in windows(pid):
        if window is None or window.get_name() != caption:
            continue
        found = []
        for node in nodes(window):
            found += [node.get_name() or "", node.get_description() or ""]
            text = node.get_text_iface()
            if text is not None:
                found.append(Atspi.Text.get_text(text, 0, Atspi.Text.get_character_count(text)))
        return [line for line in found if line]
    return None


def main():
    pid = int(sys.argv[1])
    # The bridge registers the application and its windows shortly after
    # they show; a loaded machine may take a while.
    for _ in range(300):
        found = labels(pid) if sys.argv[2] == "labels" else texts(pid, sys.argv[3])
        if found:
            print("\n".join(found))
            return 0
        time.sleep(0.1)
    print("nothing found in the accessibility tree", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
