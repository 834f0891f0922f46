// SPDX-License-Identifier: MIT
// pad_ports.h - the player's two gamepads in the MSX joystick ports: pad 1's controller in
// joyporta, pad 2's in joyportb, each as openMSX's own joystick with a joystickN_config made
// from the assignments. openMSX reads the controller through its own SDL.
#pragma once

#include "openmsx.h"
#include "pads.h"

#include <array>
#include <functional>
#include <set>
#include <string>

extern "C" {
#include "kroui_loader.h"
}

namespace msx {

class ControllerNames;

// The commands that keep openMSX's own input from the machine: its window's keys and mouse,
// and the joysticks it would plug into empty ports at every boot. The input of the joysticks we
// plug passes.
const std::vector<std::string>& machine_input_commands();

using PadAssignments = std::array<PadAssignment, 2>;

// Both pads' assignments as the library holds them.
PadAssignments read_pads(const KrouiApi& ui);

class PadPorts {
public:
    using Call = std::function<Result(const std::string& tcl)>;
    using Say = std::function<void(const std::string& line)>;
    PadPorts(Call call, Say say) : call_(std::move(call)), say_(std::move(say)) {}

    // Plugs each pad's controller as the assignments say (nothing while the gamepads are not in
    // use) and says once what cannot be done, until it changes.
    void apply(const PadAssignments& pads, bool enabled, const ControllerNames& controllers);

    // What each port holds from us ("" none).
    const std::array<std::string, 2>& plugged() const { return plugged_; }

private:
    std::string joystick_for(unsigned pad, const PadAssignment& assignment,
                             const ControllerNames& controllers, std::set<std::string>& notes);
    const std::vector<HostJoystick>& joysticks();

    Call call_;
    Say say_;
    std::array<std::string, 2> plugged_;
    std::set<std::string> said_;
    std::optional<std::vector<HostJoystick>> joysticks_; // openMSX's, read once per apply
};

} // namespace msx
