#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads the kroui windows over AT-SPI, as a screen reader would, and prints what the
kroui-msx tests check, one tab-separated line each:
  list     DESCRIPTION  SELECTED  ITEM|ITEM...  X Y WIDTH HEIGHT   (the drive lists)
  lamp     NAME  STATE                                   (lamps: 消灯, 読み込み中, ...)
  label    NAME                                          (the drive captions)
  item     NAME  X Y WIDTH HEIGHT                        (the entries of an open drive list)
  menu     ITEM|ITEM...                                  (the menus of ten quick-save slots)
  control  WINDOW  ROLE  NAME  CHECKED  X Y WIDTH HEIGHT (what a dialog shows: buttons, boxes,
                                                          page tabs and their row)
usage: read_window.py SECONDS (how long to wait for the main window)"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
import pyatspi  # noqa: E402

from atspi_support import fail, find_main_window, walk  # noqa: E402

CONTROLS = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
            pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PAGE_TAB_LIST}


def text(value):
    return value.replace("\t", " ").replace("\n", " ")


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return "%d %d %d %d" % (box.x, box.y, box.width, box.height)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def show(*fields):
    print("\t".join(text(field) for field in fields))


def read_main(window):
    for node in walk(window):
        role = node.getRole()
        if role == pyatspi.ROLE_COMBO_BOX:
            items = [item for child in children(node) for item in children(child)]
            show("list", node.description, node.name, "|".join(text(i.name) for i in items),
                 extents(node))
            # An open list's entries drop down in a view of their own.
            for view in children(node):
                if view.queryComponent().getExtents(pyatspi.DESKTOP_COORDS).width > 0:
                    for entry in children(view):
                        show("item", entry.name, extents(entry))
        elif role == pyatspi.ROLE_IMAGE and node.name.endswith("ランプ"):
            show("lamp", node.name, node.description)
        elif role == pyatspi.ROLE_LABEL and node.name.startswith("ドライブ"):
            show("label", node.name)
        elif role == pyatspi.ROLE_POPUP_MENU and node.childCount == 10:
            show("menu", "|".join(text(child.name) for child in children(node)))


def read_dialogs():
    for app in pyatspi.Registry.getDesktop(0):
        for window in app or []:
            if window is None or window.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
                continue
            for node in walk(window):
                states = node.getState()
                # Radio buttons in a group box may not say they show: their place on the screen does.
                box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                if node.getRole() in CONTROLS and (states.contains(pyatspi.STATE_SHOWING) or
                                                   box.width > 0):
                    show("control", window.name, node.getRoleName(), node.name,
                         "1" if states.contains(pyatspi.STATE_CHECKED) else "0", extents(node))


def main():
    window = find_main_window(time.time() + float(sys.argv[1]))
    if window is None:
        fail("no main window on the accessibility bus")
    read_main(window)
    read_dialogs()


main()
