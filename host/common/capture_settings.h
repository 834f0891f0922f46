// SPDX-License-Identifier: MIT
// capture_settings.h - where a host's still images and movies go, and in what format.
#pragma once

extern "C" {
#include "kroui_loader.h"
}

#include "capture.h"

#include <cstdint>
#include <string>

namespace host_common {

enum class UserFolder { pictures, videos };

// The host's own folder in the player's pictures or videos folder, or in the home folder where
// the desktop names none: ~/Pictures/kroui-msx.
std::string default_capture_folder(UserFolder under, const std::string& host);

// The folder the store holds for KROLIB_UI_MISC_SCREENCAPTURE_PATH or _MOVIECAPTURE_PATH, made
// where it is missing; empty where none is set.
std::string capture_folder(const KrouiApi& ui, intptr_t misc_item);

// The still-image format the player chose in the store.
struct StillFormat {
    ImageType type = ImageType::png;
    int png_level = 6, jpeg_quality = 90;
};
StillFormat still_format(const KrouiApi& ui);

} // namespace host_common
