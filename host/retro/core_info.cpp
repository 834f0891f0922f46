// SPDX-License-Identifier: MIT
#include "core_info.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace retro {

namespace {

namespace fs = std::filesystem;

// Finds the installed cores that play a file extension, by pairing the info files of one folder
// with the libraries of another. Both public functions filter one scan, which is made anew on each
// call, so a core added meanwhile is found. Extensions are lowered both when read and when asked
// for, so their case does not matter. A missing info folder gives an empty result and no error.
constexpr char info_suffix[] = "_libretro.info";
constexpr uintmax_t max_info_bytes = 1 << 20;

// Changes ASCII letters only, whatever the locale, and leaves other bytes as they are.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
    });
    return text;
}

// The key = "value" lines of an info file; anything else is skipped.
std::map<std::string, std::string> read_info(const fs::path& path) {
    std::map<std::string, std::string> values;
    std::error_code code;
    // When the size cannot be read, file_size returns the largest uintmax_t, so that file is
    // refused by the same limit.
    if (!fs::is_regular_file(path, code) || fs::file_size(path, code) > max_info_bytes)
        return values;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        // A line is a comment when its first non-blank character is its first '#'. A '#' further
        // on, as inside a value, does not count.
        const size_t equals = line.find('=');
        if (equals == std::string::npos || line.find_first_not_of(" \t") == line.find('#'))
            continue;
        std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        key.erase(key.find_last_not_of(" \t") + 1);
        key.erase(0, key.find_first_not_of(" \t"));
        // The value runs from the first quote to the last, so quotes inside it survive. A line
        // with no quote or just one is skipped, and a repeated key keeps its last value.
        const size_t open = value.find('"'), close = value.rfind('"');
        if (open == std::string::npos || close == open)
            continue;
        values[key] = value.substr(open + 1, close - open - 1);
    }
    return values;
}

struct Installed {
    CoreChoice core;
    std::set<std::string> extensions;
};

std::vector<Installed> installed_cores(const std::string& info_folder,
                                       const std::string& core_folder) {
    std::vector<Installed> cores;
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(info_folder, code)) {
        const std::string file = entry.path().filename().string();
        // sizeof counts the closing zero, hence the - 1: 14 characters of suffix.
        // "nestopia_libretro.info" has 22, so the comparison starts at 8 and the name is
        // "nestopia". A file named by the suffix alone has no core name and is skipped.
        if (file.size() <= sizeof info_suffix - 1 ||
            file.compare(file.size() - (sizeof info_suffix - 1), std::string::npos, info_suffix) !=
                0)
            continue;
        const std::string name = file.substr(0, file.size() - (sizeof info_suffix - 1));
        // An info file may describe a core that is not installed, so it counts only with its
        // library present.
        const fs::path library = fs::path(core_folder) / (name + "_libretro.so");
        std::error_code missing;
        if (!fs::is_regular_file(library, missing))
            continue;
        // Indexing the map gives an empty string for a missing key: the display name then falls
        // back to the file's, and a core without extensions fits nothing.
        auto values = read_info(entry.path());
        Installed core{{library.string(), name,
                        values["display_name"].empty() ? name : values["display_name"]},
                       {}};
        const std::string& list = values["supported_extensions"];
        // Empty pieces are passed over, so "nes||fds" gives two extensions.
        for (size_t start = 0; start <= list.size();) {
            const size_t bar = std::min(list.find('|', start), list.size());
            if (bar > start)
                core.extensions.insert(lower(list.substr(start, bar - start)));
            start = bar + 1;
        }
        cores.push_back(std::move(core));
    }
    // A directory is read in no defined order, so sorting keeps the choices in a steady one.
    std::sort(cores.begin(), cores.end(),
              [](const Installed& a, const Installed& b) { return a.core.name < b.core.name; });
    return cores;
}

} // namespace

std::vector<CoreChoice> cores_for(const std::string& extension, const std::string& info_folder,
                                  const std::string& core_folder) {
    std::vector<CoreChoice> fitting;
    const std::string wanted = lower(extension);
    // A file without an extension fits no core, so the folders are not read.
    if (wanted.empty())
        return fitting;
    for (const Installed& core : installed_cores(info_folder, core_folder))
        if (core.extensions.count(wanted))
            fitting.push_back(core.core);
    return fitting;
}

std::vector<std::string> playable_extensions(const std::string& info_folder,
                                             const std::string& core_folder) {
    // The set merges extensions shared by several cores and returns them sorted.
    std::set<std::string> all;
    for (const Installed& core : installed_cores(info_folder, core_folder))
        all.insert(core.extensions.begin(), core.extensions.end());
    return {all.begin(), all.end()};
}

} // namespace retro
