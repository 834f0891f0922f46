// SPDX-License-Identifier: MIT
// settings_file.h - what the player set in the window and the settings dialog, kept across runs
// in $XDG_CONFIG_HOME/kroui-retro/settings.ini: one group per category, keys named after the
// items, read into the library's store before the window shows and written back after changes.
#pragma once

extern "C" {
#include "kroui_loader.h"
}

#include <cstdint>
#include <string>
#include <vector>

typedef struct _GKeyFile GKeyFile;

namespace retro {

// "$XDG_CONFIG_HOME/kroui-retro/settings.ini", or under ~/.config when that is unset or relative.
std::string settings_path();

// One kept item: its place in the file and in the library, and the values it may take.
struct KeptSetting {
    enum class Kind { truth, number, folder, assignment };
    const char* group;
    std::string key;
    KROLIB_UI_CONFIG category;
    intptr_t item;
    // Arg2 when it selects (a sound source, a DIP bank, a pad address); the value is then Arg3.
    bool selected = false;
    intptr_t selector = 0;
    Kind kind = Kind::number;
    int64_t min = 0, max = 0;
};
// Every item the player changes through the dialog or the menus and this host uses.
const std::vector<KeptSetting>& kept_settings();

// Whether a gamepad assignment (type, option 1, option 2) can be one: a keyboard key by its
// virtual-key code, or a controller's input by id and index; (0, 0, 0) is no assignment.
bool valid_assignment(int64_t type, int64_t option1, int64_t option2);

class SettingsFile {
public:
    explicit SettingsFile(std::string path);
    ~SettingsFile();
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    // What the reading found that the player should know: for the log, and in Japanese.
    struct Note {
        std::string log;
        std::string player; // empty: the log only
    };
    // Reads the file (none is no error). A damaged or foreign one is renamed aside and the
    // defaults stay.
    std::vector<Note> load();
    // Sets every kept item the file holds into the library; a value its rule refuses is left
    // out and noted.
    std::vector<Note> push(const KrouiApi& ui) const;
    // Reads every kept item from the library into the file, which keeps the groups and keys it
    // does not know, and writes it through a temporary file renamed over the old one.
    bool save(const KrouiApi& ui, std::string& error);

    const std::string& path() const { return path_; }

private:
    std::string path_;
    GKeyFile* file_;
};

} // namespace retro
