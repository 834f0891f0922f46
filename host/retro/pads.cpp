// SPDX-License-Identifier: MIT
#include "pads.h"

#include <libretro-common/libretro.h>

namespace retro {

namespace {
// Tells whether a RetroPad button is held: its id is turned into a logical button, the port's
// assignment for that button is looked up, and the reader matching the assignment's type is asked.
// One table serves both directions of the translation, so they cannot disagree.
constexpr unsigned retro_buttons[logical_buttons] = {
    RETRO_DEVICE_ID_JOYPAD_UP,     RETRO_DEVICE_ID_JOYPAD_DOWN, RETRO_DEVICE_ID_JOYPAD_LEFT,
    RETRO_DEVICE_ID_JOYPAD_RIGHT,  RETRO_DEVICE_ID_JOYPAD_A,    RETRO_DEVICE_ID_JOYPAD_B,
    RETRO_DEVICE_ID_JOYPAD_X,      RETRO_DEVICE_ID_JOYPAD_Y,    RETRO_DEVICE_ID_JOYPAD_START,
    RETRO_DEVICE_ID_JOYPAD_SELECT,
};
} // namespace

unsigned retro_button(unsigned logical) {
    return logical < logical_buttons ? retro_buttons[logical] : ~0u;
}

int logical_button(unsigned retro_id) {
    for (unsigned logical = 0; logical < logical_buttons; ++logical)
        if (retro_buttons[logical] == retro_id)
            return int(logical);
    return -1;
}

const PadAssignments& keyboard_defaults() {
    // Arrows; A Space, B Ctrl, X ".", Y ",", Start Enter, Select Tab. The second pad has none.
    static const PadAssignments defaults = [] {
        PadAssignments pads{};
        // Listed in the order of retro_buttons: index 4, which drives A, gets 0x20.
        const int32_t keys[logical_buttons] = {0x26, 0x28, 0x25, 0x27, 0x20,
                                               0x11, 0xBE, 0xBC, 0x0D, 0x09};
        for (unsigned logical = 0; logical < logical_buttons; ++logical)
            pads[0][logical] = Assignment{0, keys[logical], 0};
        return pads;
    }();
    return defaults;
}

bool pad_button_down(const PadAssignments& pads, unsigned port, unsigned retro_id,
                     const InputReaders& readers) {
    const int logical = logical_button(retro_id);
    // An id that no logical button drives gives -1, which is refused here before it is cast to an
    // index.
    if (port >= pad_count || logical < 0)
        return false;
    const Assignment& input = pads[port][unsigned(logical)];
    // A key number of 0 stands for no key; an empty reader counts as not held.
    if (input.type == 0)
        return input.option1 != 0 && readers.key && readers.key(uint32_t(input.option1));
    if (input.type == 1)
        return readers.controller && readers.controller(input.option1, input.option2);
    return false;
}

} // namespace retro
