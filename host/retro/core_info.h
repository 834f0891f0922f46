// SPDX-License-Identifier: MIT
// core_info.h - which installed cores play a game, from the libretro core info files
// (Debian's libretro-core-info, /usr/share/libretro/info/NAME_libretro.info).
#pragma once

#include <string>
#include <vector>

namespace retro {

constexpr char core_info_folder[] = "/usr/share/libretro/info";

struct CoreChoice {
    std::string path;    // the core library in the core folder
    std::string name;    // "nestopia"
    std::string display; // "Nintendo - NES / Famicom (Nestopia UE)", or the name
};

// The installed cores whose info file lists `extension` (without the dot, any case) among its
// supported_extensions, by name; an info file without its core in `core_folder` counts not.
std::vector<CoreChoice> cores_for(const std::string& extension, const std::string& info_folder,
                                  const std::string& core_folder);

// Every extension the installed cores support, sorted, for the file chooser.
std::vector<std::string> playable_extensions(const std::string& info_folder,
                                             const std::string& core_folder);

} // namespace retro
