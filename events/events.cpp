// SPDX-License-Identifier: MIT
#include "events/events.h"

#include "events/pad_address.h"

namespace kroui::events {
namespace {

// Turns typed notifications into Raise calls, fixing the slot, the event code and the order of the
// four arguments. The configuration helpers go through ConfigChanged, which adds slot and code, so
// they supply just category, item and values. Slots and codes are separate numbers: commands and
// status clicks share slot 0, configuration changes and sound re-initialisation share slot 4. The
// Answer from Raise goes back to the caller unchanged.
constexpr int CommandSlot = 0;
constexpr int DiskSlot = 1;
constexpr int GeometrySlot = 3;
constexpr int ConfigSlot = 4;
constexpr int KeySlot = 5;
constexpr int MouseSlot = 6;

// Passes the array's own storage, not a copy, so the array must outlive the Raise call. An empty
// array still gives a pointer to a zero byte, not null.
std::intptr_t Text(const QByteArray& text) {
    return reinterpret_cast<std::intptr_t>(text.constData());
}

} // namespace

bool CommandAttached() {
    return IsAttached(CommandSlot);
}

Answer Command(KROLIB_UI_MENU sub, std::intptr_t value) {
    return Raise(CommandSlot, KROLIB_UI_EVENT_COMMAND, sub, value, 0, 0);
}

Answer ConfigChanged(KROLIB_UI_CONFIG category, std::intptr_t item, std::intptr_t value,
                     std::intptr_t value2) {
    return Raise(ConfigSlot, KROLIB_UI_EVENT_CONFIG, category, item, value, value2);
}

Answer DiskChosen(int drive, int position) {
    return Raise(DiskSlot, KROLIB_UI_EVENT_DISK, 0, drive, position, 0);
}

Answer StatusClick(KROLIB_UI_STATUS_TYPE indicator) {
    return Raise(CommandSlot, KROLIB_UI_EVENT_STATUS_CLICK, indicator, 0, 0, 0);
}

Answer WindowMoved() {
    return Raise(GeometrySlot, KROLIB_UI_EVENT_GEOMETRY, KROLIB_UI_GEOMETRY_MOVED, 0, 0, 0);
}
Answer ClientSizeChanged() {
    return Raise(GeometrySlot, KROLIB_UI_EVENT_GEOMETRY, KROLIB_UI_GEOMETRY_CLIENT_SIZE, 0, 0, 0);
}

// The value argument already says which sound source setting changed, so the text travels in
// value2; the screen capture path travels in value.
Answer MidiDeviceChanged(const QByteArray& name) {
    return ConfigChanged(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE,
                         KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE, Text(name));
}
Answer TenkeyChanged(int digit, std::uint32_t keyCode) {
    return ConfigChanged(KROLIB_UI_CONFIG_TENKEY, digit, keyCode);
}
Answer JoypadAssignTypeChanged(int pad, int button, std::uint32_t type) {
    // Pad and button share the value argument: pad 1, button 3 travels as 0x10003, which leaves
    // value2 free for the type.
    return ConfigChanged(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_TYPE,
                         PackPad({pad, button}), type);
}
Answer JoypadAssignOption1Changed(int pad, int button, std::uint32_t option1) {
    return ConfigChanged(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1,
                         PackPad({pad, button}), option1);
}
Answer JoypadAssignOption2Changed(int pad, int button, std::uint32_t option2) {
    return ConfigChanged(KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION2,
                         PackPad({pad, button}), option2);
}
Answer QuickSaveErase() {
    return ConfigChanged(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_QUICKSAVE_ERASE, 0);
}
Answer ScreenCapturePathChanged(const QByteArray& path) {
    return ConfigChanged(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_PATH, Text(path));
}
Answer DipChanged(int bank, int bits) {
    return ConfigChanged(KROLIB_UI_CONFIG_DIPSWITCH, bank, bits);
}

Answer Key(std::uint32_t code, std::uint32_t scan, std::uint32_t flags, std::uint32_t sided) {
    return Raise(KeySlot, KROLIB_UI_EVENT_KEY, code, scan, flags, sided);
}

Answer Mouse(KROLIB_UI_MOUSE_EVENT kind, int a, int b, std::uint32_t buttons) {
    return Raise(MouseSlot, KROLIB_UI_EVENT_MOUSE, kind, a, b, buttons);
}

// The first argument is the mask here but the category in ConfigChanged, so a callback in this
// slot must look at the code first.
Answer SoundReinit(std::uint32_t mask, std::uintptr_t dialogHandle) {
    return Raise(ConfigSlot, KROLIB_UI_EVENT_SOUND_REINIT, mask,
                 static_cast<std::intptr_t>(dialogHandle), 0, 0);
}

} // namespace kroui::events
