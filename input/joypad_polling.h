// SPDX-License-Identifier: MIT
// Controller polling for the armed gamepad assignment button.
#pragma once

#include "input/joypad_button.h"
#include "input/joystick_source.h"

#include <cstdint>
#include <optional>

namespace kroui {

// Controller input index found in one reading: 0..11 axis sides (even low, odd high),
// 12..15 hat up/right/down/left, 16 + b button b. Tested in the order X, Y, Z, R, U, V,
// hat, buttons; the first found wins.
std::optional<std::int32_t> FindInput(const JoystickCaps& caps, const JoystickReading& reading);

struct FoundInput {
    std::int32_t id; // controller id
    std::int32_t index;
};

// The first input shown by any joystick, in slot order; unreadable slots are skipped.
std::optional<FoundInput> PollJoysticks(JoystickSource& source);

// One polling tick: the first armed button takes the first input found and is pulled.
// With no button armed the source is not called at all.
void CheckJoypad(const JoypadButtons& buttons, JoystickSource& source);

} // namespace kroui
