# SPDX-License-Identifier: MIT
"""What the AT-SPI checks share: failing with a message, walking a tree, finding the kroui
main window (the frame that holds a menu bar) on the accessibility bus."""
import sys
import time

import pyatspi


def fail(message):
    print("atspi: " + message, file=sys.stderr)
    sys.exit(1)


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        yield from walk(node.getChildAtIndex(i), depth + 1)


def find_main_window(deadline):
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            for window in app:
                if window is not None and window.getRoleName() == "frame" and any(
                        n.getRole() == pyatspi.ROLE_MENU_BAR for n in walk(window)):
                    return window
        time.sleep(0.2)
    return None
