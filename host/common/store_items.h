// SPDX-License-Identifier: MIT
// store_items.h - the library's settings store as a host fills and reads it.
#pragma once

extern "C" {
#include "kroui_loader.h"
}

#include "pad_input.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace host_common {

// A number as the void* the store's items take.
inline void* arg(intptr_t value) {
    return reinterpret_cast<void*>(value);
}

// One item a host starts with: SetConfig(category, a1, a2, a3).
struct Setting {
    KROLIB_UI_CONFIG category;
    intptr_t a1, a2, a3;
};
void set_all(const KrouiApi& ui, std::span<const Setting> settings);

// Where the host draws: the main window and the game view's rectangle in it; none while the
// library cannot say.
struct GameView {
    uintptr_t window = 0;
    KROLIB_UI_RECT rect{};
};
std::optional<GameView> game_view(const KrouiApi& ui);

// The ten-key page: the virtual key that acts as keypad digit n (0 for none).
std::array<uint32_t, 10> tenkey_keys(const KrouiApi& ui);

// Whether the gamepad page's assignments are in use.
bool pads_enabled(const KrouiApi& ui);

// The assignment of a pad's logical button (0 to 3 the directions, 4 on the fire buttons).
PadInput pad_input(const KrouiApi& ui, unsigned pad, unsigned button);
void set_pad_input(const KrouiApi& ui, unsigned pad, unsigned button, const PadInput& input);

} // namespace host_common
