// SPDX-License-Identifier: MIT
#include "pad_ports.h"

#include "controller_names.h"
#include "store_items.h"

namespace msx {

namespace {
constexpr const char* ports[] = {"joyporta", "joyportb"};

// Axes count as held as the library reads them: in the outer quarter of their travel, past
// half of either side.
constexpr int dead_zone_percent = 50;

// openMSX's joysticks with SDL's name for each, one "joystickN<tab>NAME" line each.
constexpr const char* list_joysticks =
    "join [lmap p [lsearch -all -inline -regexp [machine_info pluggable] {^joystick[0-9]+$}] "
    "{string cat $p \\t [string map {\\n { } \\t { }} [machine_info pluggable $p]]}] \\n";

std::string pad_name(unsigned pad) {
    return "pad " + std::to_string(pad + 1);
}
} // namespace

const std::vector<std::string>& machine_input_commands() {
    // openMSX's window sees no key anyway, but a window made anew reads the keys held at that
    // moment (Alt of Alt+Enter, say) and would never see them go up; the machine's keys come
    // from us. A binding of a layer takes its event from the machine. A blocking layer would
    // take every event, the joysticks' too.
    static const std::vector<std::string> commands = {
        "bind -layer kroui keyb {}",
        "bind -layer kroui {mouse button} {}",
        "bind -layer kroui {mouse motion} {}",
        "bind -layer kroui {mouse wheel} {}",
        "activate_input_layer kroui",
        // openMSX's autoplug script fills the joystick ports at boot with its joystick1 and 2 in
        // its own map; the ports are the player's assignments. The cassette player it still plugs.
        "if {[info procs autoplug::plug_if_empty] ne {}} {"
        "rename autoplug::plug_if_empty autoplug::openmsx_plug_if_empty; "
        "proc autoplug::plug_if_empty {connector pluggable} {"
        "if {![string match joyport* $connector]} "
        "{autoplug::openmsx_plug_if_empty $connector $pluggable}}}",
    };
    return commands;
}

PadAssignments read_pads(const KrouiApi& ui) {
    PadAssignments pads{};
    for (unsigned pad = 0; pad < pads.size(); ++pad)
        for (unsigned button = 0; button < pad_buttons; ++button)
            pads[pad][button] = host_common::pad_input(ui, pad, button);
    return pads;
}

const std::vector<HostJoystick>& PadPorts::joysticks() {
    if (!joysticks_) {
        const Result listed = call_(list_joysticks);
        joysticks_ = listed.ok ? parse_joysticks(listed.text) : std::vector<HostJoystick>{};
    }
    return *joysticks_;
}

std::string PadPorts::joystick_for(unsigned pad, const PadAssignment& assignment,
                                   const ControllerNames& controllers,
                                   std::set<std::string>& notes) {
    if (pad == 1 && has_keyboard_buttons(assignment))
        notes.insert("pad 2's keyboard buttons press nothing: openMSX takes joystick port B "
                     "from a controller only (its key joystick reads its own window, which "
                     "never has the keyboard)");
    const auto controller = pad_controller(assignment);
    if (!controller)
        return {};
    if (has_other_controllers(assignment, *controller))
        notes.insert(pad_name(pad) + ": the buttons on a second controller press nothing: an "
                                     "MSX joystick port takes one controller");
    const auto found = controllers.find(*controller);
    if (!found) {
        notes.insert(pad_name(pad) + "'s controller is not connected; " + ports[pad] +
                     " stays empty");
        return {};
    }
    const auto pluggable = matching_joystick(joysticks(), found->name, found->ordinal);
    if (!pluggable) {
        notes.insert(pad_name(pad) + "'s controller \"" + found->name +
                     "\" is not among openMSX's joysticks (it reads those present when it "
                     "started); " +
                     ports[pad] + " stays empty");
        return {};
    }
    return *pluggable;
}

void PadPorts::apply(const PadAssignments& pads, bool enabled, const ControllerNames& controllers) {
    joysticks_.reset();
    std::set<std::string> notes;
    std::array<std::string, 2> wanted;
    if (enabled)
        for (unsigned pad = 0; pad < pads.size(); ++pad) {
            wanted[pad] = joystick_for(pad, pads[pad], controllers, notes);
            if (pad == 1 && !wanted[1].empty() && wanted[1] == wanted[0]) {
                notes.insert("pad 2 names pad 1's controller, which is in joyporta; joyportb "
                             "stays empty");
                wanted[1].clear();
            }
        }
    // A joystick sits in one port at a time: take out first what moves.
    for (unsigned pad = 0; pad < pads.size(); ++pad)
        if (!plugged_[pad].empty() && plugged_[pad] != wanted[pad]) {
            call_(std::string("unplug ") + ports[pad]);
            plugged_[pad].clear();
        }
    for (unsigned pad = 0; pad < pads.size(); ++pad) {
        if (wanted[pad].empty())
            continue;
        const std::string& joystick = wanted[pad];
        // Setting the map while plugged in takes effect at the next input the joystick sends.
        call_("set " + joystick + "_config {" +
              joystick_config(pads[pad], *pad_controller(pads[pad])) + "}");
        call_("set " + joystick + "_deadzone " + std::to_string(dead_zone_percent));
        if (plugged_[pad] != joystick &&
            call_(std::string("plug ") + ports[pad] + " " + joystick).ok) {
            plugged_[pad] = joystick;
            say_(pad_name(pad) + " is openMSX's " + joystick + " in " + ports[pad]);
        }
    }
    for (const auto& note : notes)
        if (said_.count(note) == 0)
            say_(note);
    said_ = std::move(notes);
}

} // namespace msx
