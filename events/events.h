// SPDX-License-Identifier: MIT
// One typed helper for every event the library raises: the code, the slot it goes through and
// the argument encoding live here and nowhere else.
#pragma once

#include "events/event_func.h"

#include <QByteArray>
#include <cstdint>

namespace kroui::events {

// The slot that raising code must check before it acts ("no callback, no command"): slot 0,
// user commands and status-bar clicks.
bool CommandAttached();

// Code 0, user command, slot 0: (sub-code, value, 0, 0). The value is the menu value, the
// quick-save slot, or 1 and 0 for capture/release and pause/resume.
Answer Command(KROLIB_UI_MENU sub, std::intptr_t value = 0);

// Code 1, disk chosen, slot 1: (0, drive, position or -1, 0).
Answer DiskChosen(int drive, int position);

// Code 2, status-bar click, slot 0: (indicator, 0, 0, 0).
Answer StatusClick(KROLIB_UI_STATUS_TYPE indicator);

// Code 3, window geometry, slot 3.
Answer WindowMoved();
Answer ClientSizeChanged();

// Code 4, configuration changed, slot 4: the arguments of the matching KROUI_SetConfig call.
// Strings are narrow text already encoded for the host; they stay valid during the call.
Answer ConfigChanged(KROLIB_UI_CONFIG category, std::intptr_t item, std::intptr_t value,
                     std::intptr_t value2 = 0);
Answer MidiDeviceChanged(const QByteArray& name);
Answer TenkeyChanged(int digit, std::uint32_t keyCode);
Answer JoypadAssignTypeChanged(int pad, int button, std::uint32_t type);
Answer JoypadAssignOption1Changed(int pad, int button, std::uint32_t option1);
Answer JoypadAssignOption2Changed(int pad, int button, std::uint32_t option2);
Answer QuickSaveErase();
Answer ScreenCapturePathChanged(const QByteArray& path);
// The bank travels as the item: (10, bank, bits, 0).
Answer DipChanged(int bank, int bits);

// Code 5, a key for a host that takes the keyboard, slot 5: (vk, scan, flags, sided vk).
Answer Key(std::uint32_t code, std::uint32_t scan, std::uint32_t flags, std::uint32_t sided);

// Code 6, the captured mouse for a host that takes it, slot 6: (kind, a, b, held buttons).
Answer Mouse(KROLIB_UI_MOUSE_EVENT kind, int a, int b, std::uint32_t buttons);

// Code 7, sound re-initialisation, slot 4: (mask, settings dialog handle, 0, 0).
Answer SoundReinit(std::uint32_t mask, std::uintptr_t dialogHandle);

} // namespace kroui::events
