// SPDX-License-Identifier: MIT
#include "settings_file.h"

#include "quick_saves.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <glib.h>
#include <glib/gstdio.h>

namespace retro {

namespace {

// Keeps the emulator window's settings in an ini file between runs. One table, kept_settings(),
// ties an ini group and key to a GetConfig/SetConfig address and to the rule its value must meet.
// load() parses the file into file_, push() checks what it finds there and hands it to the UI, and
// save() reads the UI's values back into file_ and writes it out. push() sees only what file_
// holds, so load() has to come first. save() changes only the table's keys and the format mark, so
// other keys and comments from a loaded file survive.
constexpr char own_group[] = "kroui-retro";
constexpr char format_key[] = "format";
constexpr int format_version = 1;
// Counts the terminating zero, so the longest folder accepted is 4095 bytes. read_value() and the
// buffer in save() share this limit.
constexpr size_t folder_bytes = 4096;
// Eleven bits, so a hotkey value may run from 0 to 2047.
constexpr int64_t hotkey_bits = 0x7FF; // key code, Shift, Ctrl, Alt
constexpr int64_t int32_max = 0x7FFFFFFF;

// GetConfig and SetConfig take pointer arguments; item numbers, selectors and plain values travel
// inside the pointer itself.
void* arg(intptr_t value) {
    return reinterpret_cast<void*>(value);
}

using Kind = KeptSetting::Kind;

// A setting addressed by category and item alone. The min and max are tested only for
// Kind::number; the other kinds ignore them.
KeptSetting plain(const char* group, std::string key, KROLIB_UI_CONFIG category, intptr_t item,
                  Kind kind, int64_t min = 0, int64_t max = 1) {
    return {group, std::move(key), category, item, false, 0, kind, min, max};
}

// A setting that needs a selector as well, such as which sound source or which pad button. The set
// flag makes get_int() and set_int() pass the selector third and move the value to the fourth
// argument.
KeptSetting selected(const char* group, std::string key, KROLIB_UI_CONFIG category, intptr_t item,
                     intptr_t selector, Kind kind, int64_t min = 0, int64_t max = 1) {
    return {group, std::move(key), category, item, true, selector, kind, min, max};
}

// The order here is the order in which push() applies the settings. The group and key strings are
// the file's format: renaming one makes push() skip the value stored under the old name.
std::vector<KeptSetting> build_kept() {
    std::vector<KeptSetting> kept = {
        plain("window", "mode", KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_MODE, Kind::number,
              KROLIB_UI_WINDOW_MODE_X1, KROLIB_UI_WINDOW_MODE_FULLSCREEN),
        plain("menu", "frequency", KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_FRAME, Kind::number,
              KROLIB_UI_FRAME_AUTO, KROLIB_UI_FRAME_HIGH),
        plain("menu", "game_speed", KROLIB_UI_CONFIG_MENU, KROLIB_UI_MENU_GAMESPEED, Kind::number,
              KROLIB_UI_GAMESPEED_X0_5, KROLIB_UI_GAMESPEED_X4),
        plain("system", "background_run", KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_BACKGROUND_RUN,
              Kind::truth),
        plain("system", "reset_disk_selection", KROLIB_UI_CONFIG_SYSTEM,
              KROLIB_UI_SYSTEM_RESET_FD_SELECT, Kind::truth),
        plain("sound", "quality", KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_QUALITY, Kind::number,
              KROLIB_UI_SOUND_QUALITY_NONE, KROLIB_UI_SOUND_QUALITY_HIGH),
        selected("sound", "fm", KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE,
                 KROLIB_UI_SOUND_SOURCE_FM, Kind::truth),
        selected("sound", "midi", KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE,
                 KROLIB_UI_SOUND_SOURCE_MIDI, Kind::truth),
        plain("sound", "floppy_seek_noise", KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_FDDSEEK,
              Kind::truth),
        plain("gamepad", "enabled", KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ENABLE, Kind::truth),
        plain("misc", "quick_save", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_QUICKSAVE, Kind::truth),
        plain("misc", "still_hotkey", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_KEY,
              Kind::number, 0, hotkey_bits),
        plain("misc", "still_type", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_TYPE,
              Kind::number, KROLIB_UI_GRP_BMP, KROLIB_UI_GRP_JPEG),
        plain("misc", "png_level", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_PNG,
              Kind::number, 0, 9),
        plain("misc", "jpeg_quality", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_JPEG,
              Kind::number, 0, 100),
        plain("misc", "still_folder", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_PATH,
              Kind::folder),
        plain("misc", "movie_hotkey", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_KEY,
              Kind::number, 0, hotkey_bits),
        plain("misc", "movie_folder", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_PATH,
              Kind::folder),
        plain("misc", "movie_resize", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_RESIZE,
              Kind::truth),
        plain("misc", "movie_width", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_WIDTH,
              Kind::number, 0, 8192),
        plain("misc", "movie_height", KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_HEIGHT,
              Kind::number, 0, 8192),
    };
    // The item number is the digit itself, so digit_7 is item 7, and its value is the virtual-key
    // code that acts as that keypad digit.
    for (intptr_t digit = 0; digit < 10; ++digit)
        kept.push_back(plain("tenkey", "digit_" + std::to_string(digit), KROLIB_UI_CONFIG_TENKEY,
                             digit, Kind::number, 0, 255));
    static const char* const buttons[] = {"up",       "down",     "left",     "right",
                                          "button_1", "button_2", "button_3", "button_4",
                                          "button_5", "button_6"};
    // Names count pads from 1 while the selector counts from 0: pad 0 with button index 4 becomes
    // pad1_button_1. The item is only the first of three consecutive ones that make up an
    // assignment.
    for (uintptr_t pad = 0; pad < 2; ++pad)
        for (uintptr_t button = 0; button < 10; ++button)
            kept.push_back(
                selected("gamepad", "pad" + std::to_string(pad + 1) + "_" + buttons[button],
                         KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ASSIGN_TYPE,
                         intptr_t(KROLIB_UI_PAD_ADDRESS(pad, button)), Kind::assignment));
    for (intptr_t bank = 0; bank < 2; ++bank)
        kept.push_back(selected("dipswitch", "bank" + std::to_string(bank + 1),
                                KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_STATE, bank, Kind::number,
                                0, 255));
    return kept;
}

int32_t get_int(const KrouiApi& ui, const KeptSetting& s, intptr_t item) {
    // Starts at zero, so a GetConfig call that writes nothing yields 0.
    int32_t value = 0;
    if (s.selected)
        ui.GetConfig(s.category, arg(item), arg(s.selector), &value);
    else
        ui.GetConfig(s.category, arg(item), &value, nullptr);
    return value;
}

// Unlike get_int(), which passes the address of a variable, this passes the number itself in the
// pointer argument.
void set_int(const KrouiApi& ui, const KeptSetting& s, intptr_t item, int64_t value) {
    if (s.selected)
        ui.SetConfig(s.category, arg(item), arg(s.selector), arg(intptr_t(value)));
    else
        ui.SetConfig(s.category, arg(item), arg(intptr_t(value)), nullptr);
}

std::string where(const KeptSetting& s) {
    return "[" + std::string(s.group) + "] " + s.key;
}

// The value in the file when its rule takes it; otherwise a note says why it is left out.
bool read_value(GKeyFile* file, const KeptSetting& s, std::vector<int64_t>& values,
                std::string& text, std::string& why) {
    // Stays null unless a GLib getter fails; that case is handled once, after the switch. The
    // values and text may be filled even on failure, so a caller may use them only when the result
    // is true.
    GError* error = nullptr;
    const char* group = s.group;
    const char* key = s.key.c_str();
    bool ok = true;
    switch (s.kind) {
    case Kind::truth: {
        const gboolean value = g_key_file_get_boolean(file, group, key, &error);
        values = {value ? 1 : 0};
        break;
    }
    case Kind::number: {
        const gint64 value = g_key_file_get_int64(file, group, key, &error);
        values = {value};
        // A png_level of 12, for example, is refused with "out of range (0 to 9)" instead of being
        // clamped.
        if (!error && (value < s.min || value > s.max)) {
            why = "out of range (" + std::to_string(s.min) + " to " + std::to_string(s.max) + ")";
            ok = false;
        }
        break;
    }
    case Kind::folder: {
        char* value = g_key_file_get_string(file, group, key, &error);
        // GLib returns null on failure, which a std::string cannot be assigned from. An empty
        // folder is valid and passes the checks below.
        text = value ? value : "";
        g_free(value);
        // The folder chooser gives whole paths; a relative one would move with the directory
        // the game is started from.
        if (!error && !text.empty() && text[0] != '/') {
            why = "not an absolute folder";
            ok = false;
        } else if (!error && text.size() >= folder_bytes) {
            why = "too long a folder";
            ok = false;
        }
        break;
    }
    case Kind::assignment: {
        gsize count = 0;
        gint* list = g_key_file_get_integer_list(file, group, key, &count, &error);
        // The count is tested before the list is indexed, since the file may hold fewer or more
        // than three numbers.
        if (!error && count == 3 && valid_assignment(list[0], list[1], list[2])) {
            values = {list[0], list[1], list[2]};
        } else if (!error) {
            why = "not an assignment (keyboard: 0;key;0, controller: 1;id;input)";
            ok = false;
        }
        g_free(list);
        break;
    }
    }
    // A missing or unparsable value ends here, with GLib's message copied before the error that
    // owns it is freed.
    if (error != nullptr) {
        why = error->message;
        g_error_free(error);
        return false;
    }
    return ok;
}

} // namespace

std::string settings_path() {
    return xdg_folder("XDG_CONFIG_HOME", ".config") + "/kroui-retro/settings.ini";
}

// Built on the first call and shared from then on, so push() and save() work from the same keys
// and addresses.
const std::vector<KeptSetting>& kept_settings() {
    static const std::vector<KeptSetting> kept = build_kept();
    return kept;
}

// A keyboard assignment needs a key code from 0 to 255 and a zero second option, so a key of 300
// fails. A joystick's first option is capped at what get_int() can read back in 32 bits. Other
// types are refused.
bool valid_assignment(int64_t type, int64_t option1, int64_t option2) {
    if (type == KROLIB_UI_ASSIGN_KEYBOARD)
        return option1 >= 0 && option1 <= 255 && option2 == 0;
    return type == KROLIB_UI_ASSIGN_JOYSTICK && option1 >= 0 && option1 <= int32_max &&
           option2 >= 0 && option2 <= 255;
}

// Starts with an empty key file, from which push() applies nothing and which save() can fill
// without a load().
SettingsFile::SettingsFile(std::string path) : path_(std::move(path)), file_(g_key_file_new()) {}

SettingsFile::~SettingsFile() {
    g_key_file_free(file_);
}

// Returns no notes when the file was accepted or does not exist. Otherwise the one note tells what
// went wrong, and file_ is empty.
std::vector<SettingsFile::Note> SettingsFile::load() {
    GError* error = nullptr;
    // Without this flag GLib drops comments while parsing, and the next save() would erase those
    // the player wrote.
    const bool read = g_key_file_load_from_file(file_, path_.c_str(),
                                                GKeyFileFlags(G_KEY_FILE_KEEP_COMMENTS), &error);
    // No file yet is the normal first run, so the UI keeps its own defaults and nothing is
    // reported.
    if (!read && g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
        g_error_free(error);
        return {};
    }
    std::string why;
    if (!read) {
        why = error->message;
        g_error_free(error);
    } else if (g_key_file_get_integer(file_, own_group, format_key, nullptr) != format_version) {
        why = "not a kroui-retro settings file of this version";
    } else {
        return {};
    }
    // The refused file may have been parsed in part or in full; a fresh key file keeps its values
    // out of push() and save().
    g_key_file_free(file_);
    file_ = g_key_file_new();
    const std::string aside = path_ + ".damaged-" + std::to_string(std::time(nullptr));
    if (g_rename(path_.c_str(), aside.c_str()) != 0)
        return {{"cannot read " + path_ + " (" + why +
                     ") nor set it aside: " + std::strerror(errno) + "; the defaults are used",
                 "設定ファイルを読めません。初期設定で始めます"}};
    return {{"cannot read " + path_ + " (" + why + "): set aside as " + aside +
                 "; the defaults are used",
             "設定ファイルが壊れていたので退避し、初期設定で始めます"}};
}

// A bad value costs only its own setting: it gets a note and the loop goes on.
std::vector<SettingsFile::Note> SettingsFile::push(const KrouiApi& ui) const {
    std::vector<Note> notes;
    for (const KeptSetting& s : kept_settings()) {
        // An absent key leaves the UI's value alone and gives no note, so a setting newly added to
        // the table causes no complaint with an existing file.
        if (!g_key_file_has_key(file_, s.group, s.key.c_str(), nullptr))
            continue;
        std::vector<int64_t> values;
        std::string text, why;
        if (!read_value(file_, s, values, text, why)) {
            notes.push_back({path_ + ": " + where(s) + " " + why + "; not used", ""});
            continue;
        }
        if (s.kind == Kind::folder) {
            ui.SetConfig(s.category, arg(s.item), (void*)text.c_str(), nullptr);
        } else if (s.kind == Kind::assignment) {
            // The type and its two options go to three consecutive items under the same selector,
            // matching how save() collects them.
            for (intptr_t field = 0; field < 3; ++field)
                set_int(ui, s, s.item + field, values[size_t(field)]);
        } else {
            set_int(ui, s, s.item, values[0]);
        }
    }
    return notes;
}

// The values come from the UI, not from the earlier file, so one that push() refused is replaced
// here by the setting in force. The error text is set only when the result is false.
bool SettingsFile::save(const KrouiApi& ui, std::string& error) {
    // Set on each save, because a new key file lacks the mark and load() would refuse the result.
    g_key_file_set_integer(file_, own_group, format_key, format_version);
    for (const KeptSetting& s : kept_settings()) {
        const char* key = s.key.c_str();
        switch (s.kind) {
        case Kind::truth:
            g_key_file_set_boolean(file_, s.group, key, get_int(ui, s, s.item) != 0);
            break;
        case Kind::number:
            g_key_file_set_int64(file_, s.group, key, get_int(ui, s, s.item));
            break;
        case Kind::folder: {
            // Zero-filled, so an empty string is stored if GetConfig writes nothing. The buffer
            // size goes along as the fourth argument.
            char folder[folder_bytes] = "";
            ui.GetConfig(s.category, arg(s.item), folder, arg(sizeof folder));
            g_key_file_set_string(file_, s.group, key, folder);
            break;
        }
        case Kind::assignment: {
            gint list[3];
            for (intptr_t field = 0; field < 3; ++field)
                list[field] = get_int(ui, s, s.item + field);
            g_key_file_set_integer_list(file_, s.group, key, list, 3);
            break;
        }
        }
    }
    char* folder = g_path_get_dirname(path_.c_str());
    // Succeeds as well when the folder already exists.
    const bool made = g_mkdir_with_parents(folder, 0755) == 0;
    // Taken before g_free, which could change errno.
    const int made_errno = errno;
    g_free(folder);
    if (!made) {
        error = "cannot make the folder of " + path_ + ": " + std::strerror(made_errno);
        return false;
    }
    gsize size = 0;
    char* data = g_key_file_to_data(file_, &size, nullptr);
    GError* failure = nullptr;
    // A temporary file beside it, flushed and renamed over it: a crash leaves one whole file.
    const bool written = g_file_set_contents(path_.c_str(), data, gssize(size), &failure);
    g_free(data);
    if (!written) {
        // Copied before the GLib error that owns the message is freed.
        error = failure->message;
        g_error_free(failure);
    }
    return written;
}

} // namespace retro
