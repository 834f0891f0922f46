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

// Scan code Windows reports for the key at an X keycode (PC/AT set 1; 0xE0xx for the keys with
// an E0 prefix, 0xE11D Pause); 0 when unknown.
quint32 ScanCodeFromX11Keycode(quint32 keycode);

// The left or right code of Shift, Ctrl and Alt as the scan code places them; other codes as
// they are.
vk::Code SidedVirtualKey(vk::Code code, quint32 scan);

// What a host hears of a key: the generic code of VirtualKey, the sided one and the scan code.
// Without a place in the event (offscreen, synthetic) the scan code is the first place the
// layout gives that code, and modifiers count as the left ones.
struct HostKey {
    vk::Code code = vk::None;
    vk::Code sided = vk::None;
    quint32 scan = 0;
    friend bool operator==(const HostKey&, const HostKey&) = default;
};
HostKey HostKeyOf(const QKeyEvent& event);

} // namespace kroui::platform
