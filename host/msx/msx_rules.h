// SPDX-License-Identifier: MIT
// msx_rules.h - how the window's choices become openMSX settings, and how its answers read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace msx {

constexpr int quick_slots = 10;

// Game speed menu (x0.5, x1, x2, x4) as openMSX's speed percentage; 0 for another value.
int speed_percent(int speed);

struct FrameSkip {
    int min = 0, max = 3;
};
// Refresh frequency menu (automatic, low, middle, high) as openMSX's frame skips.
FrameSkip frame_skip(int frequency);

struct SoundSetup {
    bool mute = false;
    int frequency = 44100;
    const char* resampler = "blip";
};
// Sound quality (none, low, middle, high).
SoundSetup sound_setup(int quality);

// The game's name reduced to letters, digits, '-' and '_': a plain file name part.
std::string plain_name(const std::string& game);

// The state name of a quick-save slot of one game: kroui_<game>_<slot>, a plain file name in
// openMSX's folder.
std::string save_name(const std::string& game, int slot);

struct SavedState {
    std::string name;
    int64_t saved_at = 0;
};
// Lines "NAME SECONDS", as we ask openMSX to list its states.
std::vector<SavedState> parse_save_list(const std::string& lines);

// The events of openMSX's "bind" listing ("keyb F9:  toggle fastforward" lines).
std::vector<std::string> bound_events(const std::string& listing);

// openMSX's record option for a movie of about that size: 320x240, 640x480 or 960x720.
const char* movie_size_option(int width, int height);

// An extension name as openMSX's -ext looks it up in its extensions folders: letters, digits,
// '_', '-', '+' and '.', not starting with '.' or '-', so that it names nothing outside them.
bool extension_name_ok(const std::string& name);

enum class MediaKind { cartridge, disk, unknown };
// By the file's extension, as openMSX's own command line tells them apart.
MediaKind media_kind(const std::string& path);

// Our state from an openMSX led or status value ("on", "true", ...).
bool switched_on(const std::string& value);

} // namespace msx
