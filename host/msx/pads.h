// SPDX-License-Identifier: MIT
// pads.h - the player's gamepads on the MSX joystick ports: which of openMSX's joysticks a pad's
// controller is, and the joystickN_config that maps its inputs to the MSX joystick's lines.
#pragma once

#include "pad_input.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace msx {

constexpr unsigned pad_buttons = 10; // up, down, left, right, buttons 1 to 6

using host_common::PadInput;
using PadAssignment = std::array<PadInput, pad_buttons>;

// openMSX's name for a controller input index (the library's numbering: 0 to 11 the low and
// high sides of axes 0 to 5, 12 to 15 hat 0 up, right, down, left, 16 + b button b): "-axis0",
// "U_hat0", "button3"; empty for a negative index.
std::string host_input(int32_t index);

// The controller a pad is played with: the one most of its controller buttons name (the first
// of them on a tie); none when no button names a controller.
std::optional<int32_t> pad_controller(const PadAssignment& pad);

// The joystickN_config value (a Tcl dict) that presses the MSX joystick's UP, DOWN, LEFT, RIGHT,
// A and B from the pad's direction buttons and buttons 1 and 2 where they are inputs of
// `controller`. The MSX joystick has two triggers: buttons 3 to 6 press nothing.
std::string joystick_config(const PadAssignment& pad, int32_t controller);

// Whether one of the six buttons that press a joystick line is assigned to a keyboard key, or to
// another controller than the one the pad is played with: openMSX takes a port's lines from one
// host joystick only.
bool has_keyboard_buttons(const PadAssignment& pad);
bool has_other_controllers(const PadAssignment& pad, int32_t controller);

// A joystick openMSX found: its pluggable ("joystick2") and SDL's name for it.
struct HostJoystick {
    std::string pluggable;
    std::string name;
    bool operator==(const HostJoystick&) const = default;
};
// The "PLUGGABLE<tab>NAME" lines we ask openMSX for, in its order.
std::vector<HostJoystick> parse_joysticks(const std::string& lines);

// openMSX's joystick for a controller known here by its SDL name and `ordinal` (how many
// joysticks of that name come before it): both processes list the same devices in SDL's order.
std::optional<std::string> matching_joystick(const std::vector<HostJoystick>& joysticks,
                                             const std::string& name, int ordinal);

} // namespace msx
