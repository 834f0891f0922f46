#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads the kroui main window the way a screen reader does, over AT-SPI, and checks what a
player who cannot see it would learn: every control's name and role, the menus with their
items, the drive lists, the lamps with their state, and that a caption button can be pressed.
usage: atspi_read_tree.py SECONDS (how long to wait for the window to appear)"""
import sys
import time

import pyatspi

from atspi_support import fail, find_main_window, walk

INTERACTIVE = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_MENU, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT,
}


LAMP_STATES = {"消灯", "点灯", "読み込み中", "書き込み中"}


def lamp_state(nodes, name):
    """A lamp is an image whose description says its state and whose value is its number."""
    lamp = next((n for n in nodes if n.name == name), None)
    if lamp is None or lamp.getRole() != pyatspi.ROLE_IMAGE:
        fail("no lamp image named %r" % name)
    if lamp.description not in LAMP_STATES:
        fail("lamp %r reads %r" % (name, lamp.description))
    return lamp.description, lamp.queryValue().currentValue


def main():
    window = find_main_window(time.time() + float(sys.argv[1]))
    if window is None:
        fail("no main window on the accessibility bus")
    nodes = list(walk(window))
    print("atspi: %d accessible objects under %r" % (len(nodes), window.name))

    unnamed = []
    for node in nodes:
        states = node.getState()
        if node.getRole() not in INTERACTIVE:
            continue
        if not states.contains(pyatspi.STATE_SHOWING) and node.getRole() != pyatspi.ROLE_MENU_ITEM:
            continue
        if not (node.name.strip() or node.description.strip()):
            unnamed.append("%s (%s)" % (node.getRoleName(), node.description))
    if unnamed:
        fail("controls without a name: " + ", ".join(unnamed))

    names = {n.name for n in nodes}
    bar = next(n for n in nodes if n.getRole() == pyatspi.ROLE_MENU_BAR)
    if bar.name != "メニューバー":
        fail("menu bar is named %r" % bar.name)
    top = [bar.getChildAtIndex(i).name for i in range(bar.childCount)]
    for title in ["画面モード", "設定", "クイックセーブ", "クイックロード", "マウス", "一時停止", "終了"]:
        if title not in top:
            fail("menu bar lacks %r (has %r)" % (title, top))
    for item in ["フルスクリーン", "x2", "環境設定", "ゲーム終了"]:
        if item not in names:
            fail("no menu item %r" % item)

    # The demo host runs at x1: that mark, and only that one of its group, reads as checked.
    speeds = {n.name: n.getState().contains(pyatspi.STATE_CHECKED) for n in nodes
              if n.name in ("x0.5", "x1", "x2", "x4")}
    if speeds != {"x0.5": False, "x1": True, "x2": False, "x4": False}:
        fail("game-speed marks read %r" % speeds)

    lists = [n.description for n in nodes if n.getRole() == pyatspi.ROLE_COMBO_BOX]
    if sorted(lists) != ["ドライブ1 ディスク", "ドライブ2 ディスク"]:
        fail("drive lists read %r" % lists)
    for lamp in ["ドライブ1 アクセスランプ", "ドライブ2 アクセスランプ", "PAUSE ランプ", "カナ ランプ"]:
        lamp_state(nodes, lamp)

    # Pressing the CAPS caption as a screen reader would: the host hears the click and the
    # lamp's value follows its answer.
    caps = next((n for n in nodes if n.name == "CAPS" and n.getRole() == pyatspi.ROLE_PUSH_BUTTON), None)
    if caps is None:
        fail("CAPS is not a push button")
    before = lamp_state(nodes, "CAPS ランプ")
    action = caps.queryAction()
    press = [i for i in range(action.nActions) if action.getName(i).lower() == "press"]
    if not press:
        fail("CAPS offers no press action")
    action.doAction(press[0])
    deadline = time.time() + 5
    while time.time() < deadline:
        after = lamp_state(list(walk(window)), "CAPS ランプ")
        if after != before:
            break
        time.sleep(0.1)
    else:
        fail("the CAPS lamp stayed at %r after pressing CAPS" % before)
    if after == before or {before[0], after[0]} != {"消灯", "点灯"}:
        fail("the CAPS lamp went from %r to %r" % (before, after))
    print("atspi: ok, CAPS lamp %s -> %s" % (before[0], after[0]))


main()
