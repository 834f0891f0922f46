// SPDX-License-Identifier: MIT
#include "pads.h"

#include <map>
#include <sstream>

namespace msx {

namespace {
// Stateless conversions between a pad's stored assignments and the text openMSX works with.
// pad_controller settles which controller a pad is played with, and joystick_config then writes
// only that controller's inputs into the dict; the two has_ checks tell the caller what it had to
// leave out. parse_joysticks and matching_joystick lead from a controller's name to openMSX's
// pluggable.
constexpr int32_t keyboard = 0, controller_input = 1;

// The MSX joystick line each logical button presses, in button order; buttons 3 to 6 none.
constexpr const char* msx_lines[] = {"UP", "DOWN", "LEFT", "RIGHT", "A", "B"};
// The order the dict is written in; values are looked up by line name, so it need not match
// msx_lines, but both must hold the same names.
constexpr const char* config_order[] = {"LEFT", "RIGHT", "UP", "DOWN", "A", "B"};
} // namespace

std::string host_input(int32_t index) {
    if (index < 0)
        return {};
    // Even is the low side and odd the high one: 7 gives "+axis3".
    if (index < 12)
        return (index % 2 == 0 ? "-axis" : "+axis") + std::to_string(index / 2);
    if (index < 16) {
        static const char* const sides[] = {"U_hat0", "R_hat0", "D_hat0", "L_hat0"};
        return sides[index - 12];
    }
    return "button" + std::to_string(index - 16);
}

std::optional<int32_t> pad_controller(const PadAssignment& pad) {
    std::map<int32_t, int> count;
    std::optional<int32_t> best;
    for (const PadInput& input : pad) {
        if (input.type != controller_input || input.option1 < 0)
            continue;
        // All ten buttons count here, also those that press no MSX line.
        const int now = ++count[input.option1];
        // Strictly greater, so on equal counts the controller that got there first stays.
        if (!best || now > count[*best])
            best = input.option1;
    }
    return best;
}

std::string joystick_config(const PadAssignment& pad, int32_t controller) {
    std::map<std::string, std::string> held_by;
    for (unsigned button = 0; button < std::size(msx_lines); ++button) {
        const PadInput& input = pad[button];
        if (input.type == controller_input && input.option1 == controller)
            held_by[msx_lines[button]] = host_input(input.option2);
    }
    std::string dict;
    for (const char* line : config_order) {
        // operator[] adds an empty string for a line nothing holds, which is written as {} just
        // like a negative input index.
        const std::string& input = held_by[line];
        dict += std::string(dict.empty() ? "" : " ") + line + " " + (input.empty() ? "{}" : input);
    }
    return dict;
}

bool has_keyboard_buttons(const PadAssignment& pad) {
    for (unsigned button = 0; button < std::size(msx_lines); ++button)
        if (pad[button].type == keyboard && pad[button].option1 != 0)
            return true;
    return false;
}

bool has_other_controllers(const PadAssignment& pad, int32_t controller) {
    for (unsigned button = 0; button < std::size(msx_lines); ++button)
        if (pad[button].type == controller_input && pad[button].option1 != controller)
            return true;
    return false;
}

std::vector<HostJoystick> parse_joysticks(const std::string& lines) {
    std::vector<HostJoystick> joysticks;
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        // Split at the first tab: the name may hold more tabs, the pluggable may not be empty.
        if (tab == std::string::npos || tab == 0)
            continue;
        joysticks.push_back({line.substr(0, tab), line.substr(tab + 1)});
    }
    return joysticks;
}

std::optional<std::string> matching_joystick(const std::vector<HostJoystick>& joysticks,
                                             const std::string& name, int ordinal) {
    for (const HostJoystick& joystick : joysticks)
        if (joystick.name == name && ordinal-- == 0)
            return joystick.pluggable;
    return std::nullopt;
}

} // namespace msx
