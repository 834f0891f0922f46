// SPDX-License-Identifier: MIT
// A check box over a stored switch is one row: its layout row (env_config_form_layout.cpp)
// carries the setting, and the apply order (env_config_rows.cpp) takes every such box of a
// group or page at that group's place.
#pragma once

#include "events/events.h"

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

struct SwitchSetting {
    bool (EnvConfig::*get)() const = nullptr;
    void (EnvConfig::*set)(bool) = nullptr;
    Answer (*report)(bool) = nullptr; // null: the box holds no setting of its own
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
