// SPDX-License-Identifier: MIT
// capture_keys.h - the hotkeys that write a still image and start or stop a movie.
#pragma once

#include <kroui/kroui.h>

#include <cstdint>

namespace host_common {

// What a host starts with: Ctrl+F12 for a still image, Ctrl+F11 for a movie.
constexpr uint32_t default_still_key = KROLIB_UI_HOTKEY_CTRL | 0x7B;
constexpr uint32_t default_movie_key = KROLIB_UI_HOTKEY_CTRL | 0x7A;

struct Modifiers {
    bool shift = false, ctrl = false, alt = false;
};

// Whether the virtual key `key`, pressed with exactly the modifiers `held`, is `hotkey` (its key
// in the low byte, KROLIB_UI_HOTKEY_* above). A hotkey without a key is none.
bool is_hotkey(uint32_t hotkey, uint32_t key, Modifiers held);

struct CaptureKeys {
    uint32_t still = default_still_key;
    uint32_t movie = default_movie_key;

    // Takes a hotkey the store reports (0 while the dialog is open); false for another item.
    bool follow(intptr_t misc_item, intptr_t value);
};

} // namespace host_common
