// SPDX-License-Identifier: MIT
// content.h - what the player gave on the command line: a core and one or more content files.
#pragma once

#include <string>
#include <vector>

namespace retro {

// A core given by path, or by name in the core folder ("nestopia" finds
// nestopia_libretro.so); empty with `error` when there is none.
std::string find_core(const std::string& given, const std::string& folder, std::string& error);

// The images of an .m3u playlist (relative entries against its folder; comments and blank
// lines skipped); false with `error` when it cannot be read or lists nothing.
bool read_playlist(const std::string& path, std::vector<std::string>& images, std::string& error);

std::string file_stem(const std::string& path);
std::string file_extension(const std::string& path); // without the dot, lower case

} // namespace retro
