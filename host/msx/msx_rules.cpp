// SPDX-License-Identifier: MIT
#include "msx_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace msx {

// Turns menu positions into openMSX values, game names into file name parts, and openMSX's text
// listings into lists. Each function works from its arguments alone and keeps no state, so the
// order of calls is free. Input outside the known choices gets a default or a neutral answer
// instead of an error: here 3 gives 400, while 4 or -1 gives 0. The two listing parsers skip lines
// they cannot read and keep the rest.
int speed_percent(int speed) {
    static const int percents[] = {50, 100, 200, 400};
    return speed >= 0 && speed < 4 ? percents[speed] : 0;
}

FrameSkip frame_skip(int frequency) {
    switch (frequency) {
    case 1:
        return {3, 3}; // low: every fourth frame
    case 2:
        return {1, 1}; // middle: every second frame
    case 3:
        return {0, 0}; // high: every frame
    default:
        return {0, 3}; // automatic: openMSX skips what it cannot draw in time
    }
}

// Position 2 and unknown positions share the default. Silence still carries a valid frequency and
// resampler, so a caller can apply all three fields.
SoundSetup sound_setup(int quality) {
    switch (quality) {
    case 0:
        return {true, 44100, "blip"};
    case 1:
        return {false, 22050, "fast"};
    case 3:
        return {false, 48000, "hq"};
    default:
        return {false, 44100, "blip"};
    }
}

// Works byte by byte and keeps the length: "Game (J)" becomes "Game__J_". The cast matters because
// isalnum is undefined for negative char values.
std::string plain_name(const std::string& game) {
    std::string name;
    for (const char c : game)
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    return name;
}

std::string save_name(const std::string& game, int slot) {
    return "kroui_" + plain_name(game) + "_" + std::to_string(slot);
}

std::vector<SavedState> parse_save_list(const std::string& lines) {
    std::vector<SavedState> states;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        // The last space splits the line, so a name may itself hold spaces: "my game 1700" gives
        // "my game" and 1700.
        const size_t space = line.rfind(' ');
        if (space == std::string::npos || space == 0)
            continue;
        char* end = nullptr;
        const long long seconds = std::strtoll(line.c_str() + space + 1, &end, 10);
        // The number must have digits and reach the end of the line, so "game 12x" and "game " are
        // dropped.
        if (end == line.c_str() + space + 1 || *end != '\0')
            continue;
        states.push_back({line.substr(0, space), seconds});
    }
    return states;
}

std::vector<std::string> bound_events(const std::string& listing) {
    std::vector<std::string> events;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(":  ");
        if (colon == std::string::npos || colon == 0)
            continue;
        std::string event = line.substr(0, colon);
        // Files dropped on its window: that window takes no input, and unbinding refuses it.
        if (event.starts_with("filename"))
            continue;
        // A binding that repeats is named without its mark when it is taken away.
        const size_t mark = event.find(" [repeat]");
        if (mark != std::string::npos)
            event.erase(mark);
        events.push_back(event);
    }
    return events;
}

const char* movie_size_option(int width, int height) {
    // Whole multiples of 320x240, the larger side deciding: 960x600 gives max(3, 2) = 3, while
    // 639x479 gives 1 and no option.
    const int scale = std::max(width / 320, height / 240);
    if (scale >= 3)
        return "-triplesize";
    if (scale == 2)
        return "-doublesize";
    return "";
}

bool extension_name_ok(const std::string& name) {
    if (name.empty() || name.size() > 100 || name[0] == '.' || name[0] == '-')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '+' || c == '.';
    });
}

MediaKind media_kind(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "/games.d/boot" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return MediaKind::unknown;
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* rom : {"rom", "ri", "mx1", "mx2", "col", "sg"})
        if (extension == rom)
            return MediaKind::cartridge;
    for (const char* disk : {"dsk", "di1", "di2", "dmk", "xsa"})
        if (extension == disk)
            return MediaKind::disk;
    return MediaKind::unknown;
}

// The match is exact and case-sensitive; other text, the empty string included, counts as off.
bool switched_on(const std::string& value) {
    return value == "on" || value == "true" || value == "1";
}

} // namespace msx
