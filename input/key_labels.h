// SPDX-License-Identifier: MIT
// Key-name tables and the label rules of the ten-key and gamepad assignment buttons.
#pragma once

#include "platform/virtual_keys.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace kroui {

struct KeyLabel {
    vk::Code code;
    const char* label; // UTF-8; a leading "&" underlines the next character when painted
};

// Searched from the first row; two different keys carry the backslash.
extern const std::array<KeyLabel, 16> assign_tkeys;
extern const std::array<KeyLabel, 40> assign_jkeys;
// Display names of keys in the capture-hotkey box whose toolkit names would not read right on
// the Japanese layout.
extern const std::array<KeyLabel, 43> keys;
// Labels of controller inputs 0..15: axis sides, then the hat's four directions.
extern const std::array<const char*, 16> assign_jbtns;
// Default controller input of each logical gamepad button (up, down, left, right, 1..6).
extern const std::array<std::int32_t, 10> assign_jdef;

// Label of a key on the ten-key page; none for keys that cannot be assigned there.
std::optional<QString> TenkeyLabel(std::int32_t code);

// Label of a gamepad assignment (type 0 keyboard key, 1 controller input); none when the
// triple cannot be assigned.
std::optional<QString> JoypadLabel(std::uint32_t type, std::int32_t option1, std::int32_t option2);

// A label as words: the underline that marks a keypad key is said ("&7" is "テンキー 7").
QString SpokenLabel(const QString& label);
// What a screen reader says for an assignment button: "テンキー 7: Home".
QString AssignmentSpeech(const QString& key, const QString& label);

} // namespace kroui
