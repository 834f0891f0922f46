// SPDX-License-Identifier: MIT
#include "store_items.h"

namespace host_common {

void set_all(const KrouiApi& ui, std::span<const Setting> settings) {
    for (const auto& s : settings)
        ui.SetConfig(s.category, arg(s.a1), arg(s.a2), arg(s.a3));
}

std::optional<GameView> game_view(const KrouiApi& ui) {
    GameView view;
    if (ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_HANDLE), &view.window,
                     nullptr) != KROLIB_OK ||
        ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_GAMEVIEW_RECT), &view.rect,
                     nullptr) != KROLIB_OK)
        return std::nullopt;
    return view;
}

std::array<uint32_t, 10> tenkey_keys(const KrouiApi& ui) {
    std::array<uint32_t, 10> keys{};
    for (intptr_t digit = 0; digit < 10; ++digit) {
        int32_t key = 0;
        ui.GetConfig(KROLIB_UI_CONFIG_TENKEY, arg(digit), &key, nullptr);
        keys[size_t(digit)] = uint32_t(key);
    }
    return keys;
}

bool pads_enabled(const KrouiApi& ui) {
    int32_t enabled = 1;
    ui.GetConfig(KROLIB_UI_CONFIG_JOYPAD, arg(KROLIB_UI_JOYPAD_ENABLE), &enabled, nullptr);
    return enabled != 0;
}

} // namespace host_common
