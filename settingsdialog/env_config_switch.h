// SPDX-License-Identifier: MIT
// A check box over a declared switch (settings/env_config.h) is one row: its layout row
// (env_config_form_layout.cpp) names the declaration, and the apply order (env_config_rows.cpp)
// takes every such box of a group or page at that group's place.
#pragma once

#include "events/events.h"
#include "settings/env_config.h"

#include <cstdint>
#include <span>
#include <variant>

class QCheckBox;
class QGroupBox;
class QWidget;

namespace kroui {

class EnvConfig;
class EnvConfigForm;

// Flags of the sound re-initialisation event.
constexpr std::uint32_t QualityChanged = 1;
constexpr std::uint32_t MidiChanged = 2;

// The configuration-changed event of a declared setting: the arguments of the KROUI_SetConfig
// call that sets the same value.
inline Answer ReportChange(const ConfigKey& key, std::intptr_t value) {
    const auto category = static_cast<KROLIB_UI_CONFIG>(key.category);
    return key.sub == NoSub ? events::ConfigChanged(category, key.item, value)
                            : events::ConfigChanged(category, key.item, key.sub, value);
}

struct SwitchSetting {
    const Setting<bool>* declared = nullptr; // null: the box holds no setting of its own
    std::uint32_t reinit = 0;
    // Told of the new value before the store (the quick-save switch: the main window's menus).
    void (EnvConfigForm::*announce)(bool) = nullptr;
};

// The page, or the group on it, that a box sits on.
using SwitchPlace = std::variant<QWidget * EnvConfigForm::*, QGroupBox * EnvConfigForm::*>;

struct SwitchBox {
    QCheckBox* EnvConfigForm::*box;
    SwitchPlace place;
    SwitchSetting setting;
};

// Every box of the layout that carries a setting, in layout order.
std::span<const SwitchBox> SwitchBoxes();

} // namespace kroui
