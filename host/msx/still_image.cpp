// SPDX-License-Identifier: MIT
#include "still_image.h"

#include <cstdio>
#include <png.h>

namespace msx {

// Decodes in libpng's two steps: the begin call yields the size, the finish call fills a buffer
// made to that size and format, so the format is set in between. If the second step fails, image
// is already resized.
bool read_png(const std::string& path, host_common::Image& image, std::string& error) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = "unreadable picture " + path + ": " + png.message;
        return false;
    }
    png.format = PNG_FORMAT_RGB;
    image.width = png.width;
    image.height = png.height;
    image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        error = "unreadable picture " + path + ": " + png.message;
        png_image_free(&png);
        return false;
    }
    return true;
}

} // namespace msx
