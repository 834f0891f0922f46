#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Quick-saves through the kroui-retro window's menu item as a screen reader user would (its
press action over AT-SPI) and waits until the window's message, read over AT-SPI, says why the
save failed.
usage: atspi_message.py SECONDS EXPECTED_MESSAGE"""
import os
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from atspi_support import fail, find_main_window, walk  # noqa: E402


def messages(window):
    return [n.name for n in walk(window) if n.description == "お知らせ" and n.name]


def main():
    deadline = time.time() + float(sys.argv[1])
    expected = sys.argv[2]
    window = find_main_window(deadline)
    if window is None:
        fail("no main window on the accessibility bus")
    bar = next(n for n in walk(window) if n.getRole() == pyatspi.ROLE_MENU_BAR)
    menu = next((n for n in walk(bar) if n.name == "クイックセーブ"), None)
    if menu is None:
        fail("no quick-save menu")
    slot = next((n for n in walk(menu) if n.name.startswith("データ 1")), None)
    if slot is None:
        fail("no slot データ 1 in the quick-save menu")
    if messages(window):
        fail("a message before any save: %r" % messages(window))
    action = slot.queryAction()
    press = [i for i in range(action.nActions) if action.getName(i).lower() in ("press", "click")]
    if not press:
        fail("the slot offers no press action")
    action.doAction(press[0])
    while time.time() < deadline:
        shown = messages(window)
        if expected in shown:
            print("atspi: ok, the window says %r" % expected)
            return
        time.sleep(0.1)
    fail("the window's messages read %r, not %r" % (messages(window), expected))


main()
