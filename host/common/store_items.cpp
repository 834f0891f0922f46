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

} // namespace host_common
