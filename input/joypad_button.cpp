// SPDX-License-Identifier: MIT
#include "input/joypad_button.h"

#include "input/key_labels.h"
#include "platform/key_mapping.h"

#include <QKeyEvent>

namespace kroui {

namespace {

constexpr std::uint32_t KeyboardKey = 0;
constexpr std::uint32_t ControllerInput = 1;
constexpr std::size_t LogicalButtons = 10;

std::int32_t KeyOf(const QKeyEvent& event) {
    return static_cast<std::int32_t>(platform::VirtualKey(event));
}

// A labelled key becomes the armed button's assignment; the shortcut stage only reserves it.
bool TakeKey(JoypadButton& button, QKeyEvent& event) {
    const std::int32_t code = KeyOf(event);
    if (event.type() == QEvent::ShortcutOverride) {
        if (!JoypadLabel(KeyboardKey, code, 0))
            return false;
    } else {
        if (!button.Assign(KeyboardKey, code, 0))
            return false;
        button.Pull();
    }
    event.accept();
    return true;
}

} // namespace

JoypadButton::JoypadButton(QWidget* parent) : AssignButton(parent) {}

bool JoypadButton::Assign(std::uint32_t type, std::int32_t option1, std::int32_t option2) {
    const std::optional<QString> label = JoypadLabel(type, option1, option2);
    if (!label)
        return false;
    m_AssignType = type;
    m_AssignOption1 = option1;
    m_AssignOption2 = option2;
    SetCaption(*label);
    return true;
}

void JoypadButton::Load(std::uint32_t type, std::int32_t option1, std::int32_t option2) {
    if (Assign(type, option1, option2))
        return;
    m_AssignType = type;
    m_AssignOption1 = option1;
    m_AssignOption2 = option2;
    SetCaption(QString());
}

// Keys are taken here, before focus navigation and the dialog's Enter and Escape: an armed
// button consumes every key that has a label, Tab and the arrows included.
bool JoypadButton::event(QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (Pushed() && key && TakeKey(*this, *static_cast<QKeyEvent*>(event)))
        return true;
    return AssignButton::event(event);
}

void ResetAllJoypadButton(const JoypadButtons& buttons) {
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        if (!buttons[index])
            continue;
        const auto pad = static_cast<std::int32_t>(index / LogicalButtons);
        buttons[index]->Assign(ControllerInput, pad, assign_jdef[index % LogicalButtons]);
    }
    PullAllJoypadButton(buttons);
}

void PullAllJoypadButton(const JoypadButtons& buttons) {
    PullAll(buttons);
}

void JoypadButton_MouseClick(const JoypadButtons& buttons, const JoypadButton* clicked) {
    PullOthers(buttons, clicked);
}

} // namespace kroui
