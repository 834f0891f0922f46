#include "api/config_dispatch.h"

#include "mainwindow/main_form.h"
#include "platform/text_codec.h"
#include "settings/env_config.h"

#include <cstring>
#include <iterator>

namespace kroui {
namespace {

constexpr KROLIB_RESULT Done = KROLIB_OK;
constexpr KROLIB_RESULT Refused = KROLIB_FAILED;
constexpr qsizetype MidiNameBytes = KROLIB_UI_MIDI_DEVICE_BUFFER - 1;

// Argument kinds: a number travels as a 32-bit integer, a truth value as any non-zero bits.
std::int32_t Value(void* arg) {
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(arg));
}
bool Truth(void* arg) { return arg != nullptr; }
const char* String(void* arg) { return static_cast<const char*>(arg); }
const char* const* StringList(void* arg) { return static_cast<const char* const*>(arg); }

struct PadAddress {
    int pad;
    int button;
};
PadAddress Pad(void* arg) {
    const auto packed = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(arg));
    return {static_cast<int>(packed >> 16), static_cast<int>(packed & 0xFFFF)};
}

KROLIB_RESULT WriteInt(void* out, std::int32_t value) {
    if (out == nullptr)
        return Refused;
    std::memcpy(out, &value, sizeof value);
    return Done;
}

// Copies with its terminating zero when it fits; otherwise leaves an empty string.
KROLIB_RESULT WriteFolder(void* buffer, void* sizeArg, const EnvConfig::Text& folder) {
    if (buffer == nullptr)
        return Refused;
    const std::int32_t size = Value(sizeArg);
    if (size < 1)
        return Done;
    const QByteArray text = folder ? platform::EncodeNarrow(*folder) : QByteArray();
    char* out = static_cast<char*>(buffer);
    if (text.size() + 1 <= size)
        std::memcpy(out, text.constData(), static_cast<std::size_t>(text.size()) + 1);
    else
        out[0] = '\0';
    return Done;
}

// The device name, cut to at most its first 256 bytes on a character boundary, and a zero.
KROLIB_RESULT WriteMidiName(void* buffer, const EnvConfig::Text& name) {
    if (buffer == nullptr)
        return Refused;
    const QByteArray text =
        name ? platform::EncodeNarrowPrefix(*name, MidiNameBytes) : QByteArray();
    char* out = static_cast<char*>(buffer);
    std::memcpy(out, text.constData(), static_cast<std::size_t>(text.size()));
    out[text.size()] = '\0';
    return Done;
}

// Store items whose value travels in Arg2, read through an out-int in Arg2.
struct PlainItem {
    int category;
    int item;
    std::int32_t (*get)(const EnvConfig&);
    void (*set)(EnvConfig&, void* arg2);
};

const PlainItem PlainItems[] = {
    {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_QUALITY,
     [](const EnvConfig& c) { return std::int32_t{c.SoundQuality()}; },
     [](EnvConfig& c, void* v) { c.SoundQuality(Value(v)); }},
    {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_FDDSEEK,
     [](const EnvConfig& c) { return std::int32_t{c.SoundFddSeek()}; },
     [](EnvConfig& c, void* v) { c.SoundFddSeek(Truth(v)); }},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ENABLE,
     [](const EnvConfig& c) { return std::int32_t{c.Joypad()}; },
     [](EnvConfig& c, void* v) { c.Joypad(Truth(v)); }},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_NUM,
     [](const EnvConfig& c) { return std::int32_t{c.JoypadNum()}; },
     [](EnvConfig& c, void* v) { c.JoypadNum(Value(v)); }},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_BUTTONS,
     [](const EnvConfig& c) { return std::int32_t{c.JoypadButtons()}; },
     [](EnvConfig& c, void* v) { c.JoypadButtons(Value(v)); }},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_KEY,
     [](const EnvConfig& c) { return static_cast<std::int32_t>(c.ScreenCaptureKeyCode()); },
     [](EnvConfig& c, void* v) { c.ScreenCaptureKeyCode(static_cast<std::uint32_t>(Value(v))); }},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_TYPE,
     [](const EnvConfig& c) { return std::int32_t{c.ScreenCaptureFileType()}; },
     [](EnvConfig& c, void* v) { c.ScreenCaptureFileType(Value(v)); }},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_PNG,
     [](const EnvConfig& c) { return static_cast<std::int32_t>(c.ScreenCapturePngOption()); },
     [](EnvConfig& c, void* v) { c.ScreenCapturePngOption(static_cast<std::uint32_t>(Value(v))); }},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_JPEG,
     [](const EnvConfig& c) { return static_cast<std::int32_t>(c.ScreenCaptureJpegOption()); },
     [](EnvConfig& c, void* v) { c.ScreenCaptureJpegOption(static_cast<std::uint32_t>(Value(v))); }},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_KEY,
     [](const EnvConfig& c) { return static_cast<std::int32_t>(c.MovieCaptureKeyCode()); },
     [](EnvConfig& c, void* v) { c.MovieCaptureKeyCode(static_cast<std::uint32_t>(Value(v))); }},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_RESIZE,
     [](const EnvConfig& c) { return std::int32_t{c.MovieCaptureResize()}; },
     [](EnvConfig& c, void* v) { c.MovieCaptureResize(Truth(v)); }},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_WIDTH,
     [](const EnvConfig& c) { return std::int32_t{c.MovieCaptureWidth()}; },
     [](EnvConfig& c, void* v) { c.MovieCaptureWidth(Value(v)); }},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_HEIGHT,
     [](const EnvConfig& c) { return std::int32_t{c.MovieCaptureHeight()}; },
     [](EnvConfig& c, void* v) { c.MovieCaptureHeight(Value(v)); }},
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_QUICKSAVE_UNAVAILABLE, nullptr,
     [](EnvConfig& c, void*) { c.HideQuickSave(true); }},
    {KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_BACKGROUND_RUN,
     [](const EnvConfig& c) { return std::int32_t{c.BackgroundRun()}; },
     [](EnvConfig& c, void* v) { c.BackgroundRun(Truth(v)); }},
    {KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_RESET_FD_SELECT,
     [](const EnvConfig& c) { return std::int32_t{c.ResetFDSelect()}; },
     [](EnvConfig& c, void* v) { c.ResetFDSelect(Truth(v)); }},
    {KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_FD_ENABLE, nullptr,
     [](EnvConfig& c, void* v) { c.FDEnable(Truth(v)); }},
    {KROLIB_UI_CONFIG_GRAPHICS, KROLIB_UI_GRAPHICS_FULLSCREEN_MODE_LIST, nullptr,
     [](EnvConfig& c, void* v) { c.FullScreenModeList(StringList(v)); }},
    {KROLIB_UI_CONFIG_GRAPHICS, KROLIB_UI_GRAPHICS_FULLSCREEN_MODE,
     [](const EnvConfig& c) { return std::int32_t{c.FullScreenMode()}; },
     [](EnvConfig& c, void* v) { c.FullScreenMode(Value(v)); }},
    {KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_ENABLE,
     [](const EnvConfig& c) { return std::int32_t{c.DipEnableGet()}; },
     [](EnvConfig& c, void* v) { c.DipEnableSet(Value(v)); }},
};

const PlainItem* FindPlain(int category, int item) {
    for (const PlainItem& entry : PlainItems)
        if (entry.category == category && entry.item == item)
            return &entry;
    return nullptr;
}

// Gamepad assignments and DIP banks: Arg2 addresses, Arg3 carries the value or the out-int.
struct AddressedItem {
    int category;
    int item;
    std::int32_t (*get)(const EnvConfig&, void* arg2);
    void (*set)(EnvConfig&, void* arg2, void* arg3);
};

const AddressedItem AddressedItems[] = {
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_TYPE,
     [](const EnvConfig& c, void* a) {
         return static_cast<std::int32_t>(c.JoypadAssignType(Pad(a).pad, Pad(a).button));
     },
     [](EnvConfig& c, void* a, void* v) {
         c.JoypadAssignType(Pad(a).pad, Pad(a).button, static_cast<std::uint32_t>(Value(v)));
     }},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION1,
     [](const EnvConfig& c, void* a) {
         return static_cast<std::int32_t>(c.JoypadAssignOption1(Pad(a).pad, Pad(a).button));
     },
     [](EnvConfig& c, void* a, void* v) {
         c.JoypadAssignOption1(Pad(a).pad, Pad(a).button, static_cast<std::uint32_t>(Value(v)));
     }},
    {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_OPTION2,
     [](const EnvConfig& c, void* a) {
         return static_cast<std::int32_t>(c.JoypadAssignOption2(Pad(a).pad, Pad(a).button));
     },
     [](EnvConfig& c, void* a, void* v) {
         c.JoypadAssignOption2(Pad(a).pad, Pad(a).button, static_cast<std::uint32_t>(Value(v)));
     }},
    {KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_MASK,
     [](const EnvConfig& c, void* bank) { return std::int32_t{c.DipMaskGet(Value(bank))}; },
     [](EnvConfig& c, void* bank, void* v) { c.DipMaskSet(Value(bank), Value(v)); }},
    {KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_STATE,
     [](const EnvConfig& c, void* bank) { return std::int32_t{c.DipGet(Value(bank))}; },
     [](EnvConfig& c, void* bank, void* v) { c.DipSet(Value(bank), Value(v)); }},
};

const AddressedItem* FindAddressed(int category, int item) {
    for (const AddressedItem& entry : AddressedItems)
        if (entry.category == category && entry.item == item)
            return &entry;
    return nullptr;
}

// Sound source sub-items 0 to 2: Arg3 carries the truth value or the out-int.
struct SourceSwitch {
    bool (EnvConfig::*get)() const;
    void (EnvConfig::*set)(bool);
};
const SourceSwitch SourceSwitches[] = {
    {&EnvConfig::SoundSourceBeep, &EnvConfig::SoundSourceBeep},
    {&EnvConfig::SoundSourceFM, &EnvConfig::SoundSourceFM},
    {&EnvConfig::SoundSourceMidi, &EnvConfig::SoundSourceMidi},
};
const SourceSwitch* FindSourceSwitch(int sub) {
    return sub >= 0 && sub < static_cast<int>(std::size(SourceSwitches)) ? &SourceSwitches[sub]
                                                                          : nullptr;
}

// The display-mode, frequency and speed marks, indexed by the menu value.
using Mark = void (MainForm::*)();
const Mark WindowMarks[] = {&MainForm::CheckWindowVGAMenu, &MainForm::CheckWindowSVGAMenu,
                            &MainForm::CheckWindowXGAMenu};
const Mark FrameMarks[] = {&MainForm::CheckFrameAutoMenu, &MainForm::CheckFrameLowMenu,
                           &MainForm::CheckFrameMiddleMenu, &MainForm::CheckFrameHighMenu};
const Mark SpeedMarks[] = {&MainForm::CheckGSpeedX_5Menu, &MainForm::CheckGSpeedX1Menu,
                           &MainForm::CheckGSpeedX2Menu, &MainForm::CheckGSpeedX4Menu};

template <std::size_t N>
KROLIB_RESULT SetMark(MainForm& main, const Mark (&marks)[N], void* arg) {
    const std::int32_t index = Value(arg);
    if (index < 0 || index >= static_cast<std::int32_t>(N))
        return Refused;
    (main.*marks[index])();
    return Done;
}

KROLIB_RESULT GetWindow(MainForm& main, int item, void* arg2) {
    switch (item) {
    case KROLIB_UI_WINDOW_HANDLE: {
        if (arg2 == nullptr)
            return Refused;
        const std::uintptr_t handle = main.WindowHandle();
        std::memcpy(arg2, &handle, sizeof handle);
        return Done;
    }
    case KROLIB_UI_WINDOW_GAMEVIEW_RECT:
        return main.GetGameViewRect(static_cast<KROLIB_UI_RECT*>(arg2)) ? Done : Refused;
    default:
        return Refused;
    }
}

KROLIB_RESULT SetWindow(EnvConfig& config, MainForm& main, int item, void* arg2, void* arg3) {
    switch (item) {
    case KROLIB_UI_WINDOW_HIDE:
        main.HideForm();
        return Done;
    case KROLIB_UI_WINDOW_SHOW:
        main.ShowForm();
        return Done;
    case KROLIB_UI_WINDOW_GAMEVIEW_SIZE:
        return main.SetGameViewSize(Value(arg2), Value(arg3)) ? Done : Refused;
    case KROLIB_UI_WINDOW_TITLE:
        if (arg2 == nullptr)
            return Refused;
        config.Title(String(arg2));
        main.SetTitle(config.Title().value_or(QString()));
        return Done;
    default:
        return Refused;
    }
}

KROLIB_RESULT GetMenu(MainForm& main, int item, void* arg2) {
    switch (item) {
    case KROLIB_UI_MENU_FULLSCREEN:
        return WriteInt(arg2, main.IsFullScreen() ? 1 : 0);
    case KROLIB_UI_MENU_WINDOW:
        return WriteInt(arg2, main.WindowType());
    case KROLIB_UI_MENU_FRAME:
        return WriteInt(arg2, main.Frame());
    case KROLIB_UI_MENU_GAMESPEED:
        return WriteInt(arg2, main.GameSpeed());
    default:
        return Refused;
    }
}

KROLIB_RESULT SetMenu(MainForm& main, int item, void* arg2, void* arg3) {
    switch (item) {
    case KROLIB_UI_MENU_FULLSCREEN:
        main.CheckFullScreenMenu();
        return Done;
    case KROLIB_UI_MENU_WINDOW:
        return SetMark(main, WindowMarks, arg2);
    case KROLIB_UI_MENU_FRAME:
        return SetMark(main, FrameMarks, arg2);
    case KROLIB_UI_MENU_GAMESPEED:
        return SetMark(main, SpeedMarks, arg2);
    case KROLIB_UI_MENU_QUICKSAVE:
    case KROLIB_UI_MENU_QUICKLOAD:
        main.SetQuickMenu(Value(arg2), static_cast<const std::int64_t*>(arg3));
        return Done;
    case KROLIB_UI_MENU_MOUSE:
        main.EnableMouseMenu(Truth(arg2));
        return Done;
    default:
        return Refused;
    }
}

KROLIB_RESULT SetDrive(MainForm& main, int item, void* arg2, void* arg3) {
    const std::int32_t drive = Value(arg2);
    switch (item) {
    case KROLIB_UI_DRIVE_SELECT:
        main.SelectDrive(drive, Value(arg3));
        return Done;
    case KROLIB_UI_DRIVE_LIST:
        main.SetDriveList(drive, StringList(arg3));
        return Done;
    case KROLIB_UI_DRIVE_ADD:
        main.AddDriveList(drive, String(arg3));
        return Done;
    case KROLIB_UI_DRIVE_LAMP:
        main.SetDriveStatus(drive, Value(arg3));
        return Done;
    case KROLIB_UI_DRIVE_LABEL:
        main.SetDriveLabel(drive, String(arg3));
        return Done;
    case KROLIB_UI_DRIVE_SWAP:
        main.SwapDrive();
        return Done;
    default:
        return Refused;
    }
}

KROLIB_RESULT GetSoundSource(const EnvConfig& config, int sub, void* arg3) {
    if (const SourceSwitch* source = FindSourceSwitch(sub))
        return WriteInt(arg3, (config.*source->get)() ? 1 : 0);
    if (sub == KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE)
        return WriteMidiName(arg3, config.SoundSourceMidiDeviceName());
    return Refused;
}

KROLIB_RESULT SetSoundSource(EnvConfig& config, int sub, void* arg3) {
    if (const SourceSwitch* source = FindSourceSwitch(sub)) {
        (config.*source->set)(Truth(arg3));
        return Done;
    }
    switch (sub) {
    case KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE_LIST:
        config.SoundSourceMidiDeviceNameList(StringList(arg3));
        return Done;
    case KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE:
        config.SoundSourceMidiDeviceName(String(arg3));
        return Done;
    case KROLIB_UI_SOUND_SOURCE_BEEP_UNAVAILABLE:
        config.SetSoundSourceBeep(false);
        return Done;
    default:
        return Refused;
    }
}

} // namespace

KROLIB_RESULT GetConfig(EnvConfig& config, MainForm& main, int category, void* arg1, void* arg2,
                        void* arg3) {
    const std::int32_t item = Value(arg1);
    switch (category) {
    case KROLIB_UI_CONFIG_WINDOW:
        return GetWindow(main, item, arg2);
    case KROLIB_UI_CONFIG_MENU:
        return GetMenu(main, item, arg2);
    case KROLIB_UI_CONFIG_DRIVE:
    case KROLIB_UI_CONFIG_STATUS:
        return Refused;
    case KROLIB_UI_CONFIG_TENKEY:
        return WriteInt(arg2, static_cast<std::int32_t>(config.Tenkey(item)));
    default:
        break;
    }
    if (category == KROLIB_UI_CONFIG_SOUND && item == KROLIB_UI_SOUND_SOURCE)
        return GetSoundSource(config, Value(arg2), arg3);
    if (category == KROLIB_UI_CONFIG_MISC && item == KROLIB_UI_MISC_QUICKSAVE)
        return WriteInt(arg2, config.QuickSave() ? 1 : 0);
    if (category == KROLIB_UI_CONFIG_MISC && item == KROLIB_UI_MISC_SCREENCAPTURE_PATH)
        return WriteFolder(arg2, arg3, config.ScreenCapturePath());
    if (category == KROLIB_UI_CONFIG_MISC && item == KROLIB_UI_MISC_MOVIECAPTURE_PATH)
        return WriteFolder(arg2, arg3, config.MovieCapturePath());
    if (const PlainItem* plain = FindPlain(category, item); plain && plain->get)
        return WriteInt(arg2, plain->get(config));
    if (const AddressedItem* addressed = FindAddressed(category, item))
        return WriteInt(arg3, addressed->get(config, arg2));
    return Refused;
}

KROLIB_RESULT SetConfig(EnvConfig& config, MainForm& main, int category, void* arg1, void* arg2,
                        void* arg3) {
    const std::int32_t item = Value(arg1);
    switch (category) {
    case KROLIB_UI_CONFIG_WINDOW:
        return SetWindow(config, main, item, arg2, arg3);
    case KROLIB_UI_CONFIG_MENU:
        return SetMenu(main, item, arg2, arg3);
    case KROLIB_UI_CONFIG_DRIVE:
        return SetDrive(main, item, arg2, arg3);
    case KROLIB_UI_CONFIG_STATUS:
        main.SetStatus(item, Value(arg2));
        return Done;
    case KROLIB_UI_CONFIG_TENKEY:
        config.Tenkey(item, static_cast<std::uint32_t>(Value(arg2)));
        return Done;
    default:
        break;
    }
    if (category == KROLIB_UI_CONFIG_SOUND && item == KROLIB_UI_SOUND_SOURCE)
        return SetSoundSource(config, Value(arg2), arg3);
    if (category == KROLIB_UI_CONFIG_MISC) {
        switch (item) {
        case KROLIB_UI_MISC_QUICKSAVE:
            config.QuickSave(Truth(arg2));
            main.EnableQuickMenu(config.QuickSave());
            return Done;
        case KROLIB_UI_MISC_SCREENCAPTURE_PATH:
            config.ScreenCapturePath(String(arg2));
            return Done;
        case KROLIB_UI_MISC_MOVIECAPTURE_PATH:
            config.MovieCapturePath(String(arg2));
            return Done;
        case KROLIB_UI_MISC_PRINTSCREEN:
            main.PressPrintScreenKey();
            return Done;
        default:
            break;
        }
    }
    if (const PlainItem* plain = FindPlain(category, item); plain && plain->set) {
        plain->set(config, arg2);
        return Done;
    }
    if (const AddressedItem* addressed = FindAddressed(category, item)) {
        addressed->set(config, arg2, arg3);
        return Done;
    }
    return Refused;
}

} // namespace kroui
