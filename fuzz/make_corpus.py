#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the named seeds of exports_fuzzer: one file per typical host session.

The corpus folder also keeps the inputs of longer runs, minimised with libFuzzer's -merge=1 and
named by their SHA-1, so that the bounded CI run starts deep in the dialogs instead of at the
first page. Rewriting the seeds leaves those alone."""
import os
import struct

INIT, TERM, ATTACH, DETACH, GET, SET, PUMP = 0, 1, 2, 3, 4, 6, 8
PLAYER = 0x8A        # op 8 from 0x80 on: a player step, the next byte picks its kind
CLICK, KEY, MENU, CHOOSER, PAGE, ARM, HOTKEY, LIST_KEY, MOVE, CLOSE, WAIT, PAD = range(12)
THREAD = 49          # op 9 with op % 7 == 0
LOCALE = 9           # op 9 otherwise: the next byte picks C, C.UTF-8, ja_JP.SJIS, ja_JP.UTF-8
POINTER = 1          # a pointer argument that is not null


def value(v):
    return bytes([v + 3])


def raw32(v):
    return bytes([0xE0]) + struct.pack('<i', v)


def text(s):
    data = s.encode('utf-8') if isinstance(s, str) else s
    head = bytes([len(data)]) if len(data) < 80 else bytes([0xF8, len(data) - 256])
    return head + data


def attach(slot):
    return bytes([ATTACH, slot, 1])


def call(op, category, item, sub=0, *args):
    return bytes([op, category]) + value(item) + bytes([sub]) + b''.join(args)


def out():
    return bytes([POINTER])


def folder(size):
    return bytes([POINTER, 1, size])


def string(s):
    return bytes([POINTER]) + text(s)


def strings(*items):
    return bytes([POINTER, len(items)]) + b''.join(text(s) for s in items)


# A callback's share of the input: one harmless call, then the answer 0.
ANSWER = bytes([0, PUMP, 0])
# A served modal window's share before its button is picked: one harmless call.
SERVE_ONE = bytes([0, PUMP])


ANY, BUTTON, LIST = 0, 1, 2  # what a click picks


def click(pick, how=6, what=ANY, entry=0):
    return bytes([PLAYER, CLICK, what, pick, how]) + (bytes([entry]) if what == LIST else b'')


def key(pick, modifier=0):
    return bytes([PLAYER, KEY, pick, modifier])


def menu(top, *items):
    # the menu bar, its item, then an item per menu level; a modal window it opens is served
    return bytes([PLAYER, MENU, 0, top]) + bytes(items)


def page(index, tabs=0):
    return bytes([PLAYER, PAGE, tabs, index])


def arm(pick, then=1):
    return bytes([PLAYER, ARM, pick, then])


def hotkey(pick, key_and_modifiers):
    return bytes([PLAYER, HOTKEY, pick, key_and_modifiers])


def list_key(pick, k=0):
    return bytes([PLAYER, LIST_KEY, pick, k])


def move(pick, x, y):
    return bytes([PLAYER, MOVE, pick, x, y])


def close(pick=0):
    return bytes([PLAYER, CLOSE, pick])


def wait(extra=0):
    return bytes([PLAYER, WAIT, extra])


# SDL virtual pads: plug one in, unplug, press or release a button, turn the hat, move an axis
def plug():
    return bytes([PLAYER, PAD, 0])


def unplug(pad=0):
    return bytes([PLAYER, PAD, 1, pad])


def button(pad, number, pressed=True):
    return bytes([PLAYER, PAD, 10 if pressed else 2, pad, number])


def hat(pad, bits):
    return bytes([PLAYER, PAD, 4, pad, bits])


def axis(pad, number, position):
    return bytes([PLAYER, PAD, 5, pad, number]) + struct.pack('>h', position)


def long_text(size_kb, pattern):
    return bytes([0xFC, size_kb - 1, len(pattern) - 1]) + pattern


def many(count, stem):
    return bytes([POINTER, 0xF0, count - 16]) + text(stem)


def stamp(seconds):
    return bytes([POINTER]) + struct.pack('<q', seconds)


ALL_SLOTS = b''.join(attach(s) for s in range(8))
SEEDS = {
    'lifecycle': bytes([INIT, INIT, PUMP, TERM, TERM, INIT, THREAD, TERM, THREAD]),
    'window': ALL_SLOTS + bytes([INIT]) + call(SET, 0, 2) + bytes([PUMP]) +
    call(SET, 0, 3, 0, value(20), value(15)) + call(GET, 0, 4, 0, out()) +
    call(GET, 0, 0, 0, out()) + call(SET, 0, 1) + call(SET, 0, 5, 0, string('ゲーム')) +
    bytes([TERM]),
    'folders': bytes([INIT, LOCALE, 3]) + call(SET, 7, 6, 0, string('/tmp/画像')) +
    call(GET, 7, 6, 0, folder(5)) + call(GET, 7, 6, 0, folder(23)) +
    call(SET, 7, 8, 0, string('/tmp/movie')) + call(GET, 7, 8, 0, folder(0)),
    'midi': bytes([INIT, LOCALE, 2]) + call(SET, 4, 1, 3, value(0), strings('MIDI 1', 'MIDI 2')) +
    call(SET, 4, 1, 4, value(0), string('x' * 300)) + call(GET, 4, 1, 4, value(0), out()) +
    call(SET, 4, 1, 5, value(0), value(1)) + call(GET, 4, 1, 0, value(0), out()),
    'lists': bytes([INIT]) + call(SET, 2, 1, 0, value(0), strings('Disk A', 'ディスク B', '')) +
    call(SET, 2, 2, 0, value(1), string('Disk C')) + call(SET, 2, 4, 0, value(0), string('')) +
    call(SET, 9, 0, 0, strings('640x400', '1024x768')) + call(SET, 2, 5) +
    call(SET, 1, 6, 0, value(3), stamp(1700000000)) + call(SET, 1, 7, 0, value(10), bytes([0])),
    'values': bytes([INIT]) + call(SET, 4, 0, 0, value(7)) + call(GET, 4, 0, 0, out()) +
    call(SET, 5, 12, 0, value(20)) + call(GET, 5, 9, 0, out()) +
    call(SET, 6, 1, 0, raw32((1 << 16) | 9), value(1)) + call(GET, 6, 1, 0, raw32((1 << 16) | 9), out()) +
    call(SET, 10, 2, 0, value(3), raw32(0x81)) + call(GET, 10, 2, 0, value(3), out()) +
    call(SET, 7, 13) + call(GET, 7, 0, 0, out()) + call(SET, 3, 2, 0, value(1)),
    'refusals': bytes([ATTACH, 0xF0]) + struct.pack('<i', -1) + bytes([1, DETACH, 8]) +
    call(GET, 4, 0, 0, out()) + bytes([INIT]) + call(GET, 0, 4, 0, bytes([0])) +
    call(SET, 0, 5, 0, bytes([0])) + call(SET, 1, 1, 0, value(3)) + call(GET, 11, 0, 0) +
    bytes([GET, 0xF0]) + struct.pack('<i', -5) + value(0) + bytes([0]) + call(SET, 0, 3, 0, value(20), value(0)),
    'nested': ALL_SLOTS + bytes([INIT]) + call(SET, 0, 2) + call(GET, 4, 0, 0, out()) +
    call(SET, 0, 3, 0, value(19), value(11)) + bytes([PUMP]) + call(SET, 0, 1) + bytes([THREAD]),
    # the environment settings dialog: opened from the menu, clicked through, applied, closed;
    # the configuration callback answers each event with one call (ANSWER)
    'settings': bytes([INIT]) + call(SET, 4, 1, 3, value(0), strings('MIDI 1', 'MIDI 2')) +
    call(SET, 9, 0, 0, strings('640x400', '1280x800'), value(0)) + call(SET, 10, 0, 0, value(1), value(0)) +
    call(SET, 0, 2, 0, value(0), value(0)) + attach(4) + bytes([PUMP]) + menu(1, 2) + ANSWER * 2 + bytes([15]) +
    b''.join(click(p, what=BUTTON) for p in (2, 5, 7, 12, 17, 23, 30, 38)) +
    click(1, what=LIST, entry=1) + click(30, what=BUTTON) + ANSWER * 6 + key(6) +
    call(GET, 7, 6, 0, folder(200)) + click(5) + bytes([2]) + ANSWER * 12,
    # menu commands, indicators and keys on the shown main window, then a confirmed quit; each
    # step is followed by more answers than it raises events, the rest are harmless calls
    'player': bytes([INIT]) + call(SET, 2, 1, 0, value(0), strings('Disk A', 'Disk B')) +
    call(SET, 0, 2, 0, value(0), value(0)) + attach(0) + attach(1) + bytes([PUMP]) +
    b''.join(step + ANSWER * 4 for step in (
        menu(1, 1, 2), menu(1, 0, 3), menu(0, 1, 2), menu(6), menu(2, 4), menu(3, 4), click(40),
        click(0, what=LIST, entry=1), click(45), key(0, 1), key(0, 1), menu(7, 0) + bytes([0, 0]), menu(7, 1) + bytes([0, 0]))) +
    call(GET, 4, 0, 0, out(), value(0)) + bytes([INIT, PUMP]),
    # every settings page in turn, without callbacks so that no answer takes bytes: the ten-key
    # and gamepad buttons armed while SDL virtual pads are plugged, pressed, moved and unplugged,
    # the hotkey box capturing keys, the still-image dialog and the folder chooser answered
    'pages': bytes([INIT]) + call(SET, 0, 2, 0, value(0), value(0)) + bytes([PUMP]) +
    menu(1, 2) + bytes([47]) +
    page(1) + list_key(0, 0) + page(2) + click(3, what=BUTTON) + page(3) + arm(0, 3) + arm(4) +
    wait(10) + arm(4) + page(3) + page(4) + plug() + plug() + arm(2) + button(0, 3) + wait(8) +
    arm(5) + axis(1, 0, 32767) + wait(8) + arm(7) + hat(0, 1) + wait(8) + page(1, tabs=1) +
    arm(1) + unplug(0) + button(0, 5) + wait(8) + page(4) + click(4, what=BUTTON) + page(5) +
    hotkey(0, 8) + hotkey(0, 1) + click(6, what=BUTTON) + bytes([3]) + click(7, what=BUTTON) +
    bytes([PUMP]) + bytes([PLAYER, CHOOSER, 0, 1]) + page(0) + click(0, what=BUTTON),
    # the host's long texts and lists: kilobytes of title, hundreds of disks and modes
    'long': ALL_SLOTS + bytes([INIT]) + call(SET, 0, 5, 0, bytes([POINTER]) + long_text(8, b'KRO')) +
    call(SET, 2, 1, 0, value(0), many(200, 'Disk ')) + call(SET, 9, 0, 0, many(100, 'mode ')) +
    call(SET, 4, 1, 3, value(0), many(50, 'MIDI ')) +
    call(SET, 2, 4, 0, value(1), bytes([POINTER]) + long_text(4, b'\xe3\x83\x89')) +
    call(SET, 0, 2, 0, value(0), value(0)) + bytes([PUMP]) + ANSWER * 4 +
    list_key(0, 2) + ANSWER * 4 + list_key(1, 0) + ANSWER * 4 + move(0, 128, 4) + wait(0),
    # the main window's own paths: full screen with the pointer moving, the mouse and quick-save
    # menus the host enabled, a disk picked with the keyboard, and the quit by the close box
    'window_paths': bytes([INIT]) + call(SET, 7, 0, 0, value(1), value(0)) +
    call(SET, 1, 8, 0, value(1), value(0)) +
    call(SET, 1, 6, 0, value(3), stamp(1700000000)) +
    call(SET, 2, 1, 0, value(0), strings('A', 'B', 'C')) + call(SET, 0, 2, 0, value(0), value(0)) +
    bytes([PUMP]) + attach(0) + attach(1) + attach(3) + menu(0, 0) + ANSWER * 4 +
    move(0, 128, 1) + ANSWER * 2 + wait(31) + move(0, 20, 200) + ANSWER * 2 +
    wait(0xFF) + list_key(0, 0) + ANSWER * 4 + menu(6) + ANSWER * 2 + menu(3, 0, 1) + ANSWER * 4 +
    menu(3, 1, 1) + ANSWER * 4 + close(0) + bytes([0, 0]) + ANSWER * 4,
    # the menu bar's host-enabled items with the command slot attached: a quick load of the
    # stamped slot, mouse capture on and off, a quick save, reset and quit confirmed in their
    # boxes. Each callback's share is exactly one ANSWER: opening a menu raises the mouse
    # release and the automatic pause (while the game runs) before the item is picked; the
    # resume after a quick load queues a pause again, served by the next PUMP; a confirmation
    # box is served with one harmless call (SERVE_ONE), then "はい"
    # a host that takes the keyboard and the captured mouse: keys typed, both states read, the
    # menu bar's items tried for the capture, the pointer moved, the switches off again
    'host_input': bytes([INIT]) + call(SET, 0, 9, 0, value(1), value(0)) +
    call(SET, 1, 8, 0, value(1), value(0)) + call(SET, 0, 11, 0, value(1), value(0)) +
    call(SET, 0, 2, 0, value(0), value(0)) + attach(0) + attach(5) + attach(6) + bytes([PUMP]) +
    key(0) + ANSWER * 2 + key(1, 1) + ANSWER * 2 + call(GET, 0, 10, 0, out(), out()) +
    menu(4) + ANSWER * 2 + move(0, 40, 120) + ANSWER * 2 + move(0, 60, 130) + ANSWER * 2 +
    call(GET, 0, 12, 0, out()) + menu(5) + ANSWER * 2 + call(SET, 0, 11, 0, value(0), value(0)) +
    call(SET, 0, 9, 0, value(0), value(0)) + call(GET, 0, 10, 0, out(), out()),
    # the host's window modes: full screen and a magnification set while hidden, then shown and
    # set through every mode and past the last, with the geometry and command slots attached
    'window_mode': attach(0) + attach(3) + bytes([INIT]) + call(SET, 0, 3, 0, value(20), value(15)) +
    call(SET, 0, 13, 0, value(3)) + call(SET, 0, 13, 0, value(1)) + call(SET, 0, 13, 0, value(3)) +
    call(SET, 0, 2) + bytes([PUMP]) + ANSWER * 2 + call(GET, 0, 13, 0, out()) +
    call(SET, 0, 13, 0, value(2)) + ANSWER * 2 + call(SET, 0, 13, 0, value(3)) + ANSWER * 2 +
    call(SET, 0, 13, 0, value(0)) + ANSWER * 2 + call(SET, 0, 13, 0, value(4)) +
    call(SET, 0, 13, 0, value(-1)) + call(SET, 0, 1) + call(SET, 0, 13, 0, value(2)) +
    call(SET, 0, 2) + bytes([PUMP]) + call(GET, 0, 13, 0, out()),
    'menus': bytes([INIT]) + call(SET, 7, 0, 0, value(1), value(0)) +
    call(SET, 1, 8, 0, value(1), value(0)) + call(SET, 8, 2, 0, value(1), value(0)) +
    call(SET, 1, 6, 0, value(3), stamp(1700000000)) + call(SET, 0, 2, 0, value(0), value(0)) +
    attach(0) + bytes([PUMP]) +
    menu(3) + ANSWER * 2 + bytes([3]) + ANSWER * 2 + bytes([PUMP]) + ANSWER +
    menu(5) + ANSWER + bytes([PUMP]) + menu(5) + ANSWER + bytes([PUMP]) +
    menu(2) + ANSWER + bytes([0]) + ANSWER * 2 + bytes([PUMP]) +
    menu(7) + ANSWER * 2 + bytes([0]) + ANSWER * 2 + SERVE_ONE + bytes([0]) + ANSWER * 2 + bytes([PUMP]) +
    menu(7) + ANSWER * 2 + bytes([1]) + ANSWER * 2 + SERVE_ONE + bytes([0]) + ANSWER,
    # every page's reset over host values that differ from the defaults, then OK, so that each
    # changed value is reported; no callback is attached, so no event takes bytes. On the misc
    # page: quick save enabled and its box answered "はい", every quick save erased ("はい"),
    # the still-image dialog closed by OK and by キャンセル, the folder chooser opened and
    # cancelled, quick save disabled again. The DIP page sits before the misc page.
    'page_resets': bytes([INIT]) + call(SET, 4, 0, 0, value(1), value(0)) +
    call(SET, 4, 1, 0, value(0), value(0)) + call(SET, 4, 2, 0, value(1), value(0)) +
    call(SET, 4, 1, 3, value(0), strings('MIDI 1', 'MIDI 2')) + call(SET, 4, 1, 2, value(0), value(0)) +
    call(SET, 9, 0, 0, strings('640x400', '1280x800'), value(0)) +
    call(SET, 9, 1, 0, value(1), value(0)) + call(SET, 7, 3, 0, value(0), value(0)) +
    call(SET, 7, 4, 0, value(0), value(0)) + call(SET, 7, 5, 0, raw32(1), value(0)) +
    call(SET, 7, 0, 0, value(1), value(0)) + call(SET, 6, 0, 0, value(1), value(0)) +
    call(SET, 10, 0, 0, value(1), value(0)) + call(SET, 10, 1, 0, value(0), raw32(0xFF)) +
    call(SET, 0, 2, 0, value(0), value(0)) + bytes([PUMP]) + menu(1, 2) + bytes([47]) +
    page(0) + click(0, what=BUTTON) + page(4) + click(1, what=BUTTON) +
    page(1) + click(0, what=BUTTON) + page(2) + click(0, what=BUTTON) +
    page(5) + click(0, what=BUTTON) + page(6) + click(0, what=BUTTON) +
    click(1, what=BUTTON) + SERVE_ONE + bytes([0]) + click(2, what=BUTTON) + SERVE_ONE + bytes([0]) +
    click(3, what=BUTTON) + SERVE_ONE + bytes([0]) + click(3, what=BUTTON) + SERVE_ONE + bytes([1]) +
    click(4, what=BUTTON) + bytes([PLAYER, CHOOSER, 0, 0]) + click(1, what=BUTTON) +
    click(7, what=BUTTON),
}

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'corpus')
os.makedirs(here, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(here, name), 'wb') as f:
        f.write(data)
