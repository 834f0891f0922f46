// SPDX-License-Identifier: MIT
// TenkeyButton: one digit of the virtual ten-key, labelled with the keyboard key it is on.
#pragma once

#include "input/assign_button.h"

#include <array>
#include <cstdint>

namespace kroui {

class TenkeyButton : public AssignButton {
    Q_OBJECT

public:
    explicit TenkeyButton(QWidget* parent = nullptr);

    // Takes the code and shows its label if it has one; false and no change otherwise.
    bool KeyCode(std::int32_t code);
    std::int32_t KeyCode() const { return m_KeyCode; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::int32_t m_KeyCode = 0;
};

// The dialog's ten buttons, indexed by keypad digit. Null entries are skipped.
using TenkeyButtons = std::array<TenkeyButton*, 10>;

// Every digit back on its own keypad key, then all pulled.
void ResetAllTenkeyButton(const TenkeyButtons& buttons);
void PullAllTenkeyButton(const TenkeyButtons& buttons);
// After a mouse click on `clicked`: pulls every other button.
void TenkeyButton_MouseClick(const TenkeyButtons& buttons, const TenkeyButton* clicked);

} // namespace kroui
