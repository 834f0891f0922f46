// SPDX-License-Identifier: MIT
// still_image.h - openMSX's screenshot (PNG) read back, to be written in the player's format.
#pragma once

#include "capture.h"

#include <string>

namespace msx {

// Reads an 8-bit PNG of any colour type into RGB triples.
bool read_png(const std::string& path, host_common::Image& image, std::string& error);

} // namespace msx
