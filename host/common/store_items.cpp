// SPDX-License-Identifier: MIT
#include "store_items.h"

namespace host_common {

// Carries settings between a host and the library's store, with numbers passed in pointer form.
// Writes go out in the order given. Apart from game_view, which needs both answers, the reads
// ignore the call's result and rely on a preset value.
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
        // Fresh for each digit, so a read that writes nothing gives 0 and not the previous digit's
        // key.
        int32_t key = 0;
        ui.GetConfig(KROLIB_UI_CONFIG_TENKEY, arg(digit), &key, nullptr);
        keys[size_t(digit)] = uint32_t(key);
    }
    return keys;
}

bool pads_enabled(const KrouiApi& ui) {
    // Pads count as enabled when the read writes nothing.
    int32_t enabled = 1;
    ui.GetConfig(KROLIB_UI_CONFIG_JOYPAD, arg(KROLIB_UI_JOYPAD_ENABLE), &enabled, nullptr);
    return enabled != 0;
}

namespace {

// The store addresses a pad's button as pad << 16 | button, its three fields by item.
void* pad_address(unsigned pad, unsigned button) {
    // Pad 1, button 4 gives 0x10004; a button above 0xFFFF would spill into the pad's bits.
    return arg(intptr_t((uintptr_t(pad) << 16) | button));
}
constexpr KROLIB_UI_JOYPAD_ITEM pad_fields[] = {
    KROLIB_UI_JOYPAD_ASSIGN_TYPE, KROLIB_UI_JOYPAD_ASSIGN_OPTION1, KROLIB_UI_JOYPAD_ASSIGN_OPTION2};
// Parallel to pad_fields: one index picks both the store item and the struct member, so the two
// arrays must change together.
constexpr int32_t PadInput::*pad_values[] = {&PadInput::type, &PadInput::option1,
                                             &PadInput::option2};

} // namespace

PadInput pad_input(const KrouiApi& ui, unsigned pad, unsigned button) {
    PadInput input;
    for (size_t i = 0; i < std::size(pad_fields); ++i)
        ui.GetConfig(KROLIB_UI_CONFIG_JOYPAD, arg(pad_fields[i]), pad_address(pad, button),
                     &(input.*pad_values[i]));
    return input;
}

void set_pad_input(const KrouiApi& ui, unsigned pad, unsigned button, const PadInput& input) {
    for (size_t i = 0; i < std::size(pad_fields); ++i)
        ui.SetConfig(KROLIB_UI_CONFIG_JOYPAD, arg(pad_fields[i]), pad_address(pad, button),
                     arg(input.*pad_values[i]));
}

} // namespace host_common
