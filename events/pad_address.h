// SPDX-License-Identifier: MIT
// The packed pad address of the gamepad items and events: the gamepad in bits 16 to 31, the
// logical button in bits 0 to 15, each half read as an unsigned 16-bit number.
#pragma once

#include <kroui/kroui.h>

#include <cstdint>

namespace kroui {

struct PadAddress {
    int pad;
    int button;
};

constexpr std::intptr_t PackPad(PadAddress address) {
    return static_cast<std::intptr_t>(KROLIB_UI_PAD_ADDRESS(address.pad, address.button));
}

// Only the low 32 bits of the argument count.
constexpr PadAddress UnpackPad(std::uintptr_t packed) {
    const auto low = static_cast<std::uint32_t>(packed);
    return {static_cast<int>(low >> 16), static_cast<int>(low & 0xFFFFu)};
}

} // namespace kroui
