// SPDX-License-Identifier: MIT
#include "input/tenkey_button.h"

#include "input/key_labels.h"
#include "platform/key_mapping.h"

#include <QKeyEvent>

namespace kroui {

namespace {

// A pushed button takes the next labelled key as its own: event() claims it ahead of shortcuts,
// then keyPressEvent() stores it and pulls the button. Both read the key through the same
// conversion, so they judge it alike. The free functions work on the whole set.
std::int32_t KeyOf(const QKeyEvent& event) {
    return static_cast<std::int32_t>(platform::VirtualKey(event));
}

// The arrow keys are keys of the pad here, not focus moves.
bool IsArrow(std::int32_t code) {
    // Needs the arrow codes to be consecutive, from Left to Down.
    return code >= static_cast<std::int32_t>(vk::Left) &&
           code <= static_cast<std::int32_t>(vk::Down);
}

} // namespace

TenkeyButton::TenkeyButton(QWidget* parent) : AssignButton(parent) {}

bool TenkeyButton::KeyCode(std::int32_t code) {
    const std::optional<QString> label = TenkeyLabel(code);
    if (!label)
        return false;
    m_KeyCode = code;
    SetCaption(*label);
    return true;
}

bool TenkeyButton::event(QEvent* event) {
    // An armed button takes its key before any shortcut of the dialog can.
    if (event->type() == QEvent::ShortcutOverride && Pushed()) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (TenkeyLabel(KeyOf(*key))) {
            // Accepting the override makes Qt deliver an ordinary key press, where the assignment
            // happens.
            key->accept();
            return true;
        }
    }
    return AssignButton::event(event);
}

void TenkeyButton::keyPressEvent(QKeyEvent* event) {
    const std::int32_t code = KeyOf(*event);
    // Pushed() comes first, since KeyCode() already changes the button. A key without a label
    // leaves it pushed.
    if (Pushed() && KeyCode(code)) {
        Pull();
        event->accept();
        return;
    }
    if (IsArrow(code)) {
        event->accept();
        return;
    }
    AssignButton::keyPressEvent(event);
}

void ResetAllTenkeyButton(const TenkeyButtons& buttons) {
    for (std::size_t digit = 0; digit < buttons.size(); ++digit)
        if (buttons[digit])
            buttons[digit]->KeyCode(
                static_cast<std::int32_t>(vk::NumpadDigit(static_cast<int>(digit))));
    // KeyCode() leaves a button pushed, and the next key would replace the code just reset.
    PullAllTenkeyButton(buttons);
}

void PullAllTenkeyButton(const TenkeyButtons& buttons) {
    PullAll(buttons);
}

void TenkeyButton_MouseClick(const TenkeyButtons& buttons, const TenkeyButton* clicked) {
    PullOthers(buttons, clicked);
}

} // namespace kroui
