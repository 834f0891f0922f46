// SPDX-License-Identifier: MIT
// pads.h - RetroPad buttons from the gamepad assignments the player made in the settings dialog.
#pragma once

#include "pad_input.h"

#include <array>
#include <cstdint>
#include <functional>

namespace retro {

constexpr unsigned pad_count = 2;
constexpr unsigned logical_buttons = 10; // up, down, left, right, buttons 1 to 6
constexpr unsigned fire_buttons = 6;

using Assignment = host_common::PadInput; // type 0 a key, type 1 a controller input

using PadAssignments = std::array<std::array<Assignment, logical_buttons>, pad_count>;

// The RetroPad button a logical button drives (RETRO_DEVICE_ID_JOYPAD_*).
unsigned retro_button(unsigned logical);
// The logical button behind a RetroPad button, or -1 when no logical button drives it.
int logical_button(unsigned retro_id);

// What the host offers when the player has not switched the gamepads on: the keyboard.
const PadAssignments& keyboard_defaults();

// Reads whether an assigned input is held: keys by virtual-key code, controller inputs by
// (id, index).
struct InputReaders {
    std::function<bool(uint32_t)> key;
    std::function<bool(int32_t, int32_t)> controller;
};

bool pad_button_down(const PadAssignments& pads, unsigned port, unsigned retro_id,
                     const InputReaders& readers);

} // namespace retro
