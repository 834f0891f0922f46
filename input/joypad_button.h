// SPDX-License-Identifier: MIT
// JoypadButton: one logical button of an emulated gamepad, labelled with its assigned
// controller input or keyboard key.
#pragma once

#include "input/assign_button.h"

#include <array>
#include <cstdint>

namespace kroui {

class JoypadButton : public AssignButton {
    Q_OBJECT

public:
    explicit JoypadButton(QWidget* parent = nullptr);

    // Takes the triple and shows its label if it has one; false and no change otherwise.
    bool Assign(std::uint32_t type, std::int32_t option1, std::int32_t option2);
    // Takes the stored triple: with its label, or, when it has none (an unassigned button, or a
    // value of the host's own), as it is with an empty face, so that applying leaves it alone.
    void Load(std::uint32_t type, std::int32_t option1, std::int32_t option2);
    std::uint32_t AssignType() const { return m_AssignType; }
    std::int32_t AssignOption1() const { return m_AssignOption1; }
    std::int32_t AssignOption2() const { return m_AssignOption2; }

protected:
    bool event(QEvent* event) override;

private:
    std::uint32_t m_AssignType = 1;
    std::int32_t m_AssignOption1 = 0;
    std::int32_t m_AssignOption2 = 0;
};

// The dialog's twenty buttons: index = pad * 10 + logical button. Null entries are skipped.
using JoypadButtons = std::array<JoypadButton*, 20>;

// Pad p on joystick p with the default inputs, then all pulled.
void ResetAllJoypadButton(const JoypadButtons& buttons);
void PullAllJoypadButton(const JoypadButtons& buttons);
// After a mouse click on `clicked`: pulls every other button of both pads.
void JoypadButton_MouseClick(const JoypadButtons& buttons, const JoypadButton* clicked);

} // namespace kroui
