// SPDX-License-Identifier: MIT
// pad_input.h - one gamepad button's assignment as the library's store holds it.
#pragma once

#include <cstdint>

namespace host_common {

// Type 0 a keyboard key (option1 its virtual-key code, 0 for none), type 1 a controller input
// (option1 the controller id, option2 the input index).
struct PadInput {
    int32_t type = 0, option1 = 0, option2 = 0;
    bool operator==(const PadInput&) const = default;
};

} // namespace host_common
