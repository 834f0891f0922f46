// SPDX-License-Identifier: MIT
// capture.h - still images of the game's picture, in the player's chosen format.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace host_common {

enum class ImageType { bmp = 0, png = 1, jpeg = 2 };

struct Image {
    unsigned width = 0, height = 0;
    std::vector<uint8_t> rgb; // 8-bit triples, rows from the top
};

// "<game>_YYYYMMDD_HHMMSS.<ext>" in the local time of `when`.
std::string capture_name(const std::string& game, std::time_t when, ImageType type);
// Writes the image; PNG at zlib level `png_level` (0-9), JPEG at `jpeg_quality` (0-100).
bool write_image(const std::string& path, const Image& image, ImageType type, int png_level,
                 int jpeg_quality, std::string& error);

} // namespace host_common
