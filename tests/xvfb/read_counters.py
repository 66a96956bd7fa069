#!/usr/bin/env python3
"""Prints the editor's two counters as a screen reader reads them: "N / M".

The window's accessibility tree is read through AT-SPI (the program runs
with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on the same session bus). The
counters are the two labels beside the "/" label, on its row: the problem
number to its left, the count to its right. Argument: the program's pid.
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
            return app
    return None


def shown_texts(node, found):
    """Every showing object with a name and no children, with its extents."""
    count = node.get_child_count()
    if count == 0:
        states = node.get_state_set()
        name = node.get_name()
        if name and states.contains(Atspi.StateType.SHOWING):
            found.append((name, node.get_extents(Atspi.CoordType.WINDOW)))
    for k in range(count):
        child = node.get_child_at_index(k)
        if child is not None:
            shown_texts(child, found)
    return found


def counters(pid):
    app = application(pid)
    if app is None:
        return None
    texts = shown_texts(app, [])
    slashes = [box for name, box in texts if name == "/"]
    if len(slashes) != 1:
        return None
    slash = slashes[0]
    middle = slash.y + slash.height / 2
    row = [(name, box) for name, box in texts
           if name != "/" and box.y <= middle <= box.y + box.height]
    left = [(box.x, name) for name, box in row if box.x + box.width <= slash.x]
    right = [(box.x, name) for name, box in row if box.x >= slash.x + slash.width]
    if not left or not right:
        return None
    # The nearest label on each side.
    return max(left)[1], min(right)[1]


def main():
    pid = int(sys.argv[1])
    # The bridge registers the application shortly after its window shows.
    for _ in range(100):
        shown = counters(pid)
        if shown is not None:
            print(f"{shown[0]} / {shown[1]}")
            return 0
        time.sleep(0.1)
    print("no counters in the accessibility tree", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
