// SPDX-License-Identifier: MIT
// Qt key events to Windows virtual-key codes, by the key's position where the event tells it.
#pragma once

#include "platform/virtual_keys.h"

#include <QtGlobal>

class QKeyEvent;

namespace kroui::platform {

// X11 keycode (evdev scan code + 8) on the Japanese 106/109 layout; None when unknown.
vk::Code VirtualKeyFromX11Keycode(quint32 keycode);

// From Qt's key and keypad flag, for events without a scan code (offscreen, synthetic).
vk::Code VirtualKeyFromQtKey(int key, bool keypad);

// The code Windows would report in a key-down for this event. Ctrl, Shift and Alt give the
// generic 0x11, 0x10 and 0x12 as a key-down message does; None when the key has no code.
vk::Code VirtualKey(const QKeyEvent& event);

} // namespace kroui::platform
