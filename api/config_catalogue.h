// SPDX-License-Identifier: MIT
// The configuration items of KROUI_GetConfig / KROUI_SetConfig as one catalogue: one row per
// (category, item[, sub-item]), whose handler kind says what the item does in each direction and
// where its arguments point. The dispatch runs the rows; the interface fuzzer builds its calls
// from the same rows' argument shapes; kroui.h documents each row beside its number.
//
// A number or switch of the store is declared beside its field (settings/env_config.h) and gets
// its row here from that declaration. Any other new item is one row here (and its line in
// kroui.h): pick the handler kind that fits, or add a kind with its shapes below and its
// Get/Set in config_dispatch.cpp.
#pragma once

#include "mainwindow/main_form.h"
#include "settings/env_config.h"
#include <kroui/kroui.h>

#include <array>
#include <cstdint>
#include <iterator>
#include <span>
#include <type_traits>
#include <variant>

namespace kroui::catalogue {

// What one argument carries or points to, as the host builds it.
enum class Arg : std::uint8_t {
    Unread,    // not read
    Value,     // a number in the argument itself (the low 32 bits)
    Truth,     // true when any bit is set
    Sub,       // the sub-item number
    Pad,       // a packed pad address
    Bank,      // a DIP bank, 0 the first, anything else the second
    Drive,     // a drive number, 0 or 1
    OutInt,    // -> int32_t that receives the value
    OutHandle, // -> uintptr_t that receives the native window handle
    OutRect,   // -> KROLIB_UI_RECT
    OutMidi,   // -> buffer of KROLIB_UI_MIDI_DEVICE_BUFFER bytes
    OutFolder, // -> buffer whose size in bytes is the next argument
    Size,      // the size of the preceding buffer
    String,    // -> narrow string
    List,      // -> null-terminated array of narrow strings
    Time,      // -> int64_t seconds since 1970 UTC, or null for an empty slot
    OutKeys,   // -> KROLIB_UI_KEY_STATE_SIZE bytes
    OutCounts, // -> KROLIB_UI_KEY_STATE_SIZE bytes, or null: not read
    OutMouse,  // -> KROLIB_UI_MOUSE_STATE
};

// Arg2 and Arg3 of one direction; a direction the item refuses reads nothing.
struct Shape {
    Arg arg2 = Arg::Unread;
    Arg arg3 = Arg::Unread;
};

// Where the value travels: Arg2, or Arg3 when Arg2 selects a sub-item.
enum class At : std::uint8_t { Arg2, Arg3 };

constexpr Shape ValueAt(At at, Arg value) {
    return at == At::Arg2 ? Shape{value} : Shape{Arg::Sub, value};
}

// ---- Handler kinds over the store ----

// A number or truth value in the store; `follow` lets the window show what was stored.
template <typename T> struct StoreValue {
    T (EnvConfig::*get)() const; // null: the item is set only
    void (EnvConfig::*set)(T);
    At at = At::Arg2;
    void (MainForm::*follow)(T) = nullptr;
    static constexpr Arg In = std::is_same_v<T, bool> ? Arg::Truth : Arg::Value;
    constexpr Shape GetShape() const { return get ? ValueAt(at, Arg::OutInt) : Shape{}; }
    constexpr Shape SetShape() const { return ValueAt(at, In); }
};

// A store flag that only the host sets, always to the same value; the arguments are not read.
struct StoreFlag {
    void (EnvConfig::*set)(bool);
    bool value;
    constexpr Shape GetShape() const { return {}; }
    constexpr Shape SetShape() const { return {}; }
};

// A string list the host sets.
struct StoreList {
    void (EnvConfig::*set)(const QStringList&);
    At at = At::Arg2;
    constexpr Shape GetShape() const { return {}; }
    constexpr Shape SetShape() const { return ValueAt(at, Arg::List); }
};

// The MIDI device name: a string in Arg3, read into a buffer of fixed size.
struct StoreMidiName {
    const EnvConfig::Text& (EnvConfig::*get)() const;
    void (EnvConfig::*set)(const QString&);
    constexpr Shape GetShape() const { return {Arg::Sub, Arg::OutMidi}; }
    constexpr Shape SetShape() const { return {Arg::Sub, Arg::String}; }
};

// A folder: a string in Arg2, read into a buffer of the size in Arg3.
struct StoreFolder {
    const EnvConfig::Text& (EnvConfig::*get)() const;
    void (EnvConfig::*set)(const QString&);
    constexpr Shape GetShape() const { return {Arg::OutFolder, Arg::Size}; }
    constexpr Shape SetShape() const { return {Arg::String}; }
};

// Gamepad assignments: Arg2 a packed pad address, Arg3 the value or its out-int.
struct StorePad {
    std::uint32_t (EnvConfig::*get)(int pad, int button) const;
    void (EnvConfig::*set)(int pad, int button, std::uint32_t);
    constexpr Shape GetShape() const { return {Arg::Pad, Arg::OutInt}; }
    constexpr Shape SetShape() const { return {Arg::Pad, Arg::Value}; }
};

// DIP banks: Arg2 the bank, Arg3 the value or its out-int.
struct StoreBank {
    int (EnvConfig::*get)(int bank) const;
    void (EnvConfig::*set)(int bank, int);
    constexpr Shape GetShape() const { return {Arg::Bank, Arg::OutInt}; }
    constexpr Shape SetShape() const { return {Arg::Bank, Arg::Value}; }
};

// The ten-key: Arg1 is the digit, not an item; Arg2 the key code or its out-int.
struct StoreDigit {
    EnvConfig::KeyCode (EnvConfig::*get)(int digit) const;
    void (EnvConfig::*set)(int digit, EnvConfig::KeyCode);
    constexpr Shape GetShape() const { return {Arg::OutInt}; }
    constexpr Shape SetShape() const { return {Arg::Value}; }
};

// ---- Handler kinds over the window ----

// A window operation without arguments.
struct WindowAction {
    void (MainForm::*act)();
    constexpr Shape GetShape() const { return {}; }
    constexpr Shape SetShape() const { return {}; }
};

// A window switch set from Arg2.
struct WindowSwitch {
    void (MainForm::*set)(bool);
    constexpr Shape GetShape() const { return {}; }
    constexpr Shape SetShape() const { return {Arg::Truth}; }
};

// A window switch the host also reads back.
struct WindowFlag {
    bool (MainForm::*get)() const;
    void (MainForm::*set)(bool);
    constexpr Shape GetShape() const { return {Arg::OutInt}; }
    constexpr Shape SetShape() const { return {Arg::Truth}; }
};

// The window's display mode, read back and set from Arg2; a value without a mode is refused.
struct DisplayMode {
    KROLIB_UI_WINDOW_MODE_TYPE (MainForm::*get)() const;
    bool (MainForm::*set)(int mode);
    constexpr Shape GetShape() const { return {Arg::OutInt}; }
    constexpr Shape SetShape() const { return {Arg::Value}; }
};

// The keys' held state into Arg2 and their press counts into Arg3 (null: not read); refused
// while the host does not take the keyboard.
struct KeyState {
    bool (MainForm::*get)(std::uint8_t* state, std::uint8_t* counts);
    constexpr Shape GetShape() const { return {Arg::OutKeys, Arg::OutCounts}; }
    constexpr Shape SetShape() const { return {}; }
};

// The captured mouse's sums since the last read; refused while the host does not take it.
struct MouseState {
    bool (MainForm::*get)(KROLIB_UI_MOUSE_STATE* state);
    constexpr Shape GetShape() const { return {Arg::OutMouse}; }
    constexpr Shape SetShape() const { return {}; }
};

// A native handle; 0 means there is none, which is refused.
struct WindowHandle {
    std::uintptr_t (MainForm::*get)();
    constexpr Shape GetShape() const { return {Arg::OutHandle}; }
    constexpr Shape SetShape() const { return {}; }
};

// Refused for a zero width or height.
struct GameViewSize {
    bool (MainForm::*set)(int width, int height);
    constexpr Shape GetShape() const { return {}; }
    constexpr Shape SetShape() const { return {Arg::Value, Arg::Value}; }
};

struct GameViewRect {
    bool (MainForm::*get)(KROLIB_UI_RECT*);
    constexpr Shape GetShape() const { return {Arg::OutRect}; }
    constexpr Shape SetShape() const { return {}; }
};

// The title goes into the store and, as stored, onto the window's caption.
struct Title {
    void (EnvConfig::*store)(const QString&);
    void (MainForm::*show)(const QString&);
    constexpr Shape GetShape() const { return {}; }
    constexpr Shape SetShape() const { return {Arg::String}; }
};

// Host text that the window shows and the store does not keep.
struct WindowText {
    void (MainForm::*show)(const QString&);
    constexpr Shape GetShape() const { return {}; }
    constexpr Shape SetShape() const { return {Arg::String}; }
};

// A menu mark group, the item's own number: full screen reads as 1 or 0 and is set without an
// argument; the others read and set the checked value, a value outside the group refused.
struct MenuMark {
    KROLIB_UI_MENU group;
    constexpr Shape GetShape() const { return {Arg::OutInt}; }
    constexpr Shape SetShape() const {
        return group == KROLIB_UI_MENU_FULLSCREEN ? Shape{} : Shape{Arg::Value};
    }
};

// A quick-save slot's time stamp: Arg2 the slot, Arg3 the time.
struct QuickSaveTime {
    void (MainForm::*set)(int slot, const std::int64_t* time);
    constexpr Shape GetShape() const { return {}; }
    constexpr Shape SetShape() const { return {Arg::Value, Arg::Time}; }
};

// Drive items: Arg2 the drive, Arg3 what the item takes.
template <typename T> struct DriveItem {
    void (MainForm::*set)(int drive, T);
    static constexpr Arg In = std::is_same_v<T, int>           ? Arg::Value
                              : std::is_same_v<T, const char*> ? Arg::String
                                                               : Arg::List;
    constexpr Shape GetShape() const { return {}; }
    constexpr Shape SetShape() const { return {Arg::Drive, In}; }
};

// The status indicators: Arg1 is the indicator, not an item; Arg2 its state.
struct StatusItem {
    void (MainForm::*set)(int type, int status);
    constexpr Shape GetShape() const { return {}; }
    constexpr Shape SetShape() const { return {Arg::Value}; }
};

using Handler =
    std::variant<StoreValue<bool>, StoreValue<int>, StoreValue<std::uint32_t>, StoreFlag, StoreList,
                 StoreMidiName, StoreFolder, StorePad, StoreBank, StoreDigit, WindowAction,
                 WindowSwitch, WindowFlag, DisplayMode, KeyState, MouseState, WindowHandle,
                 GameViewSize, GameViewRect, Title, MenuMark, QuickSaveTime, DriveItem<int>,
                 DriveItem<const char*>, DriveItem<const char* const*>, StatusItem, WindowText>;

// Arg1 as a whole category's index (ten-key digit, status indicator) is AnyItem; items without
// sub-items (Arg2 of category 4 item 1) have NoSub.
using Key = ConfigKey;

struct Item {
    Key key;
    Handler handler;
};

using E = EnvConfig;
using M = MainForm;

// The items that are more than a declared setting: the window, the menus, the drives and
// indicators, lists, texts, the indexed tables and the host's one-way flags.
inline constexpr Item HandRows[] = {
    // Category 0, window.
    {{KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_HANDLE}, WindowHandle{&M::WindowHandle}},
    {{KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_HIDE}, WindowAction{&M::HideForm}},
    {{KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_SHOW}, WindowAction{&M::ShowForm}},
    {{KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_GAMEVIEW_SIZE}, GameViewSize{&M::SetGameViewSize}},
    {{KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_GAMEVIEW_RECT}, GameViewRect{&M::GetGameViewRect}},
    {{KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_TITLE}, Title{&E::Title, &M::SetTitle}},
    {{KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_WL_DISPLAY}, WindowHandle{&M::WaylandDisplay}},
    {{KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_WL_SURFACE}, WindowHandle{&M::WaylandSurface}},
    {{KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_MESSAGE}, WindowText{&M::ShowMessage}},
    {{KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_KEYBOARD},
     WindowFlag{&M::KeyboardTaken, &M::TakeKeyboard}},
    {{KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_KEY_STATE}, KeyState{&M::ReadKeyState}},
    {{KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_MOUSE}, WindowFlag{&M::MouseTaken, &M::TakeMouse}},
    {{KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_MOUSE_STATE}, MouseState{&M::ReadMouseState}},
    {{KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_MODE},
     DisplayMode{&M::WindowMode, &M::SetWindowMode}},
    // Category 1, menu marks and contents.
    {{KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_FULLSCREEN}, MenuMark{KROLIB_UI_MENU_FULLSCREEN}},
    {{KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_WINDOW}, MenuMark{KROLIB_UI_MENU_WINDOW}},
    {{KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_FRAME}, MenuMark{KROLIB_UI_MENU_FRAME}},
    {{KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_GAMESPEED}, MenuMark{KROLIB_UI_MENU_GAMESPEED}},
    {{KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_QUICKSAVE}, QuickSaveTime{&M::SetQuickMenu}},
    {{KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_QUICKLOAD}, QuickSaveTime{&M::SetQuickMenu}},
    {{KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_MOUSE}, WindowSwitch{&M::EnableMouseMenu}},
    // Category 2, drives.
    {{KROLIB_UI_CONFIG_DRIVE, KROLIB_UI_DRIVE_SELECT}, DriveItem<int>{&M::SelectDrive}},
    {{KROLIB_UI_CONFIG_DRIVE, KROLIB_UI_DRIVE_LIST},
     DriveItem<const char* const*>{&M::SetDriveList}},
    {{KROLIB_UI_CONFIG_DRIVE, KROLIB_UI_DRIVE_ADD}, DriveItem<const char*>{&M::AddDriveList}},
    {{KROLIB_UI_CONFIG_DRIVE, KROLIB_UI_DRIVE_LAMP}, DriveItem<int>{&M::SetDriveStatus}},
    {{KROLIB_UI_CONFIG_DRIVE, KROLIB_UI_DRIVE_LABEL}, DriveItem<const char*>{&M::SetDriveLabel}},
    {{KROLIB_UI_CONFIG_DRIVE, KROLIB_UI_DRIVE_SWAP}, WindowAction{&M::SwapDrive}},
    // Category 3, status indicators.
    {{KROLIB_UI_CONFIG_STATUS, AnyItem}, StatusItem{&M::SetStatus}},
    // Category 4, sound; item 1 has sub-items in Arg2.
    {{KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE_LIST},
     StoreList{&E::SoundSourceMidiDeviceNameList, At::Arg3}},
    {{KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE},
     StoreMidiName{&E::SoundSourceMidiDeviceName, &E::SoundSourceMidiDeviceName}},
    {{KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_BEEP_UNAVAILABLE},
     StoreFlag{&E::SetSoundSourceBeep, false}},
    // Category 5, ten-key.
    {{KROLIB_UI_CONFIG_TENKEY, AnyItem}, StoreDigit{&E::Tenkey, &E::Tenkey}},
    // Category 6, gamepads.
    {{KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_TYPE},
     StorePad{&E::JoypadAssignType, &E::JoypadAssignType}},
    {{KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1},
     StorePad{&E::JoypadAssignOption1, &E::JoypadAssignOption1}},
    {{KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION2},
     StorePad{&E::JoypadAssignOption2, &E::JoypadAssignOption2}},
    // Category 7, miscellaneous.
    {{KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_PATH},
     StoreFolder{&E::ScreenCapturePath, &E::ScreenCapturePath}},
    {{KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_PATH},
     StoreFolder{&E::MovieCapturePath, &E::MovieCapturePath}},
    {{KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_PRINTSCREEN}, WindowAction{&M::PressPrintScreenKey}},
    {{KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_QUICKSAVE_UNAVAILABLE},
     StoreFlag{&E::HideQuickSave, true}},
    // Category 9, graphics.
    {{KROLIB_UI_CONFIG_GRAPHICS, KROLIB_UI_GRAPHICS_FULLSCREEN_MODE_LIST},
     StoreList{&E::FullScreenModeList}},
    // Category 10, DIP switches.
    {{KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_MASK}, StoreBank{&E::DipMaskGet, &E::DipMaskSet}},
    {{KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_STATE}, StoreBank{&E::DipGet, &E::DipSet}},
};

// A declared setting's row; the value travels in Arg3 where Arg2 selects a sub-item.
template <typename T>
constexpr Item SettingRow(const Setting<T>& s, void (MainForm::*follow)(T) = nullptr) {
    return {s.key, StoreValue<T>{s.get, s.set, s.key.sub == NoSub ? At::Arg2 : At::Arg3, follow}};
}

// The window shows the stored quick-save switch in its menus. Told by its key: under the
// sanitizers the compiler cannot compare two globals' addresses at compile time.
constexpr Item FlagRow(const Setting<bool>* s) {
    const ConfigKey quickSave = setting::QuickSave.key;
    const bool isQuickSave = s->key.category == quickSave.category &&
                             s->key.item == quickSave.item && s->key.sub == quickSave.sub;
    return SettingRow(*s, isQuickSave ? &M::EnableQuickMenu : nullptr);
}

// Every item; a (category, item, sub-item) without a row is refused both ways.
inline constexpr auto Items = [] {
    constexpr std::size_t count = std::size(HandRows) + std::size(setting::Flags) +
                                  std::size(setting::Numbers) + std::size(setting::Codes);
    std::array<Item, count> rows{};
    std::size_t n = 0;
    for (const Item& row : HandRows)
        rows[n++] = row;
    for (const Setting<bool>* s : setting::Flags)
        rows[n++] = FlagRow(s);
    for (const Setting<int>* s : setting::Numbers)
        rows[n++] = SettingRow(*s);
    for (const Setting<std::uint32_t>* s : setting::Codes)
        rows[n++] = SettingRow(*s);
    return rows;
}();

constexpr bool Matches(const Key& key, int category, int item, int sub) {
    return key.category == category && (key.item == AnyItem || key.item == item) &&
           (key.sub == NoSub || key.sub == sub);
}

// The row of an item; `sub` is Arg2's number and only counts for items with sub-items.
constexpr const Item* Find(int category, int item, int sub) {
    for (const Item& row : Items)
        if (Matches(row.key, category, item, sub))
            return &row;
    return nullptr;
}

// A row another row shadows would never run.
constexpr bool Overlap(const Key& a, const Key& b) {
    return a.category == b.category &&
           (a.item == b.item || a.item == AnyItem || b.item == AnyItem) &&
           (a.sub == b.sub || a.sub == NoSub || b.sub == NoSub);
}
constexpr bool RowsAreDistinct() {
    for (std::size_t i = 0; i < std::size(Items); ++i)
        for (std::size_t j = i + 1; j < std::size(Items); ++j)
            if (Overlap(Items[i].key, Items[j].key))
                return false;
    return true;
}
static_assert(RowsAreDistinct(), "two catalogue rows claim the same item");

// One past the last item of a category as the header counts it; categories indexed by Arg1
// have none.
constexpr int ItemCount(int category) {
    switch (category) {
    case KROLIB_UI_CONFIG_WINDOW:
        return KROLIB_UI_WINDOW_ITEM_COUNT;
    case KROLIB_UI_CONFIG_MENU:
        return KROLIB_UI_MENU_COUNT;
    case KROLIB_UI_CONFIG_DRIVE:
        return KROLIB_UI_DRIVE_ITEM_COUNT;
    case KROLIB_UI_CONFIG_SOUND:
        return KROLIB_UI_SOUND_ITEM_COUNT;
    case KROLIB_UI_CONFIG_JOYPAD:
        return KROLIB_UI_JOYPAD_ITEM_COUNT;
    case KROLIB_UI_CONFIG_MISC:
        return KROLIB_UI_MISC_ITEM_COUNT;
    case KROLIB_UI_CONFIG_SYSTEM:
        return KROLIB_UI_SYSTEM_ITEM_COUNT;
    case KROLIB_UI_CONFIG_GRAPHICS:
        return KROLIB_UI_GRAPHICS_ITEM_COUNT;
    case KROLIB_UI_CONFIG_DIPSWITCH:
        return KROLIB_UI_DIP_ITEM_COUNT;
    default:
        return 0;
    }
}
// A row past its count would be an item the header does not name.
constexpr bool RowsAreCounted() {
    for (const Item& row : Items) {
        const Key& k = row.key;
        if (k.category < 0 || k.category >= KROLIB_UI_CONFIG_COUNT)
            return false;
        if (k.item != AnyItem && (k.item < 0 || k.item >= ItemCount(k.category)))
            return false;
        if (k.sub != NoSub && (k.sub < 0 || k.sub >= KROLIB_UI_SOUND_SOURCE_ITEM_COUNT))
            return false;
    }
    return true;
}
static_assert(RowsAreCounted(), "a catalogue row lies past its category's count in kroui.h");

constexpr Shape GetShape(const Item& row) {
    return std::visit([](const auto& handler) { return handler.GetShape(); }, row.handler);
}
constexpr Shape SetShape(const Item& row) {
    return std::visit([](const auto& handler) { return handler.SetShape(); }, row.handler);
}

} // namespace kroui::catalogue
