// SPDX-License-Identifier: MIT
#include "content.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace retro {

namespace fs = std::filesystem;

// Turns what the player typed into paths to open: a core's library, or the images a playlist
// names. The functions share no state, and a search or read that fails says why in `error`. A core
// given with a slash is tried as that path alone, while a bare name is tried in the folder under
// three file names in turn: "nestopia" tries nestopia_libretro.so, then nestopia.so, then
// nestopia.
std::string find_core(const std::string& given, const std::string& folder, std::string& error) {
    std::vector<std::string> candidates;
    if (given.find('/') != std::string::npos)
        candidates.push_back(given);
    else if (!given.empty())
        candidates = {folder + "/" + given + "_libretro.so", folder + "/" + given + ".so",
                      folder + "/" + given};
    // The error-code overload keeps a path that cannot be examined from throwing, so the search
    // goes on to the next candidate.
    for (const auto& candidate : candidates) {
        std::error_code code;
        if (fs::is_regular_file(candidate, code))
            return candidate;
    }
    error = "no libretro core \"" + given + "\" (give a path, or a name from " + folder + ")";
    return {};
}

bool read_playlist(const std::string& path, std::vector<std::string>& images, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read the playlist " + path;
        return false;
    }
    const fs::path base = fs::path(path).parent_path();
    std::string line;
    while (std::getline(file, line)) {
        // std::getline leaves the '\r' of a CRLF playlist on the line, where it would become part
        // of the file name.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        line.erase(0, start);
        // "file|label" names an image with a label of its own: the file part counts.
        line = line.substr(0, line.find('|'));
        // With the playlist /roms/set.m3u, the entry cd/a.cue becomes /roms/cd/a.cue.
        const fs::path image(line);
        images.push_back(image.is_absolute() ? image.string() : (base / image).string());
    }
    if (images.empty()) {
        error = "the playlist " + path + " lists no images";
        return false;
    }
    return true;
}

std::string file_stem(const std::string& path) {
    // Only the last extension goes: "a.b.nes" gives "a.b".
    return fs::path(path).stem().string();
}

std::string file_extension(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    if (!extension.empty())
        extension.erase(0, 1);
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    return extension;
}

} // namespace retro
