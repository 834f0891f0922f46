// SPDX-License-Identifier: MIT
#include "settingsdialog/hotkey_button.h"

#include "platform/key_mapping.h"
#include "platform/virtual_keys.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace kroui {

namespace {

struct NamedKey {
    vk::Code code;
    int key; // Qt::Key whose standard name the box shows
};

// Keys outside `keys` that Qt names; letters and function keys are computed.
constexpr NamedKey NamedKeys[] = {
    {vk::Back, Qt::Key_Backspace},
    {vk::Tab, Qt::Key_Tab},
    {vk::Clear, Qt::Key_Clear},
    {vk::Return, Qt::Key_Return},
    {vk::Shift, Qt::Key_Shift},
    {vk::Control, Qt::Key_Control},
    {vk::Menu, Qt::Key_Alt},
    {vk::Pause, Qt::Key_Pause},
    {vk::Capital, Qt::Key_CapsLock},
    {vk::Escape, Qt::Key_Escape},
    {vk::Space, Qt::Key_Space},
    {vk::End, Qt::Key_End},
    {vk::Home, Qt::Key_Home},
    {vk::Left, Qt::Key_Left},
    {vk::Up, Qt::Key_Up},
    {vk::Right, Qt::Key_Right},
    {vk::Down, Qt::Key_Down},
    {vk::Snapshot, Qt::Key_Print},
    {vk::Insert, Qt::Key_Insert},
    {vk::Delete, Qt::Key_Delete},
    {vk::LWin, Qt::Key_Super_L},
    {vk::RWin, Qt::Key_Super_R},
    {vk::Apps, Qt::Key_Menu},
    {vk::Kana, Qt::Key_Katakana},
    {vk::Kanji, Qt::Key_Kanji},
    {vk::OemAttn, Qt::Key_Eisu_toggle},
    {vk::OemCopy, Qt::Key_Hiragana_Katakana},
    {vk::OemAuto, Qt::Key_Zenkaku_Hankaku},
};

int QtKeyOf(vk::Code code) {
    if (code >= vk::KeyA && code <= vk::Letter('Z'))
        return Qt::Key_A + static_cast<int>(code - vk::KeyA);
    if (code >= vk::F1 && code <= vk::F24)
        return Qt::Key_F1 + static_cast<int>(code - vk::F1);
    for (const NamedKey& entry : NamedKeys)
        if (entry.code == code)
            return entry.key;
    return Qt::Key_unknown;
}

// Shift, Ctrl and Alt with this key press, the pressed modifier itself included: X reports
// the state from before the press.
std::uint32_t ModifiersOf(const QKeyEvent& event, vk::Code code) {
    const Qt::KeyboardModifiers held = event.modifiers();
    std::uint32_t flags = 0;
    if (held.testFlag(Qt::ShiftModifier) || code == vk::Shift)
        flags |= hotkey::Shift;
    if (held.testFlag(Qt::ControlModifier) || code == vk::Control)
        flags |= hotkey::Ctrl;
    if (held.testFlag(Qt::AltModifier) || code == vk::Menu)
        flags |= hotkey::Alt;
    return flags;
}

bool IsModifierKey(std::uint32_t code) {
    return code == vk::Shift || code == vk::Control || code == vk::Menu;
}

bool ClearsBox(std::uint32_t code) {
    return code == vk::Back || code == vk::Escape || code == vk::Delete;
}

// Tab and Shift+Tab move the focus as in any dialog.
bool IsFocusKey(const QKeyEvent& event) {
    const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
    return tab && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

const QString Join = QStringLiteral(" + ");

} // namespace

std::uint32_t PackHotkey(const HotkeyCombination& combination) {
    return ((combination.modifiers & hotkey::AllModifiers) << 8) | (combination.key & 0xFF);
}

HotkeyCombination UnpackHotkey(std::uint32_t value) {
    return {value & 0xFF, (value >> 8) & hotkey::AllModifiers};
}

QString HotkeyKeyName(std::uint32_t code) {
    for (const KeyLabel& row : keys)
        if (row.code == code)
            return QString::fromUtf8(row.label);
    const int key = QtKeyOf(code);
    if (key == Qt::Key_unknown)
        return QString::number(code);
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

QString HotkeyText(const HotkeyCombination& combination) {
    if (combination.modifiers == 0)
        return combination.key == 0 ? QStringLiteral("なし") : HotkeyKeyName(combination.key);
    QString text;
    const auto append = [&text](const char* name) {
        if (!text.isEmpty())
            text += Join;
        text += QLatin1String(name);
    };
    if (combination.modifiers & hotkey::Ctrl)
        append("Ctrl");
    if (combination.modifiers & hotkey::Shift)
        append("Shift");
    if (combination.modifiers & hotkey::Alt)
        append("Alt");
    text += Join;
    if (combination.key != 0)
        text += HotkeyKeyName(combination.key);
    return text;
}

HotkeyButton::HotkeyButton(QWidget* parent) : QLineEdit(parent) {
    // Read-only shuts every other way text could get in: paste, drops, the X selection.
    setReadOnly(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    ResetHotkey();
}

std::uint32_t HotkeyButton::Hotkey() const {
    return PackHotkey({m_Hotkey, m_Modifiers});
}

void HotkeyButton::Hotkey(std::uint32_t value) {
    const HotkeyCombination combination = UnpackHotkey(value);
    m_Hotkey = combination.key;
    m_Modifiers = combination.modifiers;
    Redraw();
}

void HotkeyButton::PressPrintScreenKey() {
    KeyDown(vk::Snapshot, 0);
    KeyUp();
}

void HotkeyButton::ResetHotkey() {
    m_Hotkey = 0;
    m_Modifiers = 0;
    Redraw();
}

void HotkeyButton::Redraw() {
    setText(HotkeyText({m_Hotkey, m_Modifiers}));
}

bool HotkeyButton::ProcessCmdKey(std::uint32_t code, std::uint32_t modifiers) {
    if (modifiers != 0)
        return false;
    if (code == vk::Delete) {
        ResetHotkey();
        return true;
    }
    return code == vk::ProcessKey;
}

void HotkeyButton::KeyDown(std::uint32_t code, std::uint32_t modifiers) {
    if (ClearsBox(code)) {
        ResetHotkey();
        return;
    }
    m_Hotkey = IsModifierKey(code) ? 0 : code;
    m_Modifiers = modifiers;
    Redraw();
}

void HotkeyButton::KeyUp() {
    if (m_Hotkey == 0)
        ResetHotkey();
}

bool HotkeyButton::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Every combination is the box's to capture: no clipboard, undo or dialog shortcut.
        auto* key = static_cast<QKeyEvent*>(event);
        if (!IsFocusKey(*key)) {
            key->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        // QLineEdit's own event() would keep Tab from the focus chain; leave it to QWidget.
        if (IsFocusKey(*static_cast<QKeyEvent*>(event)))
            return QWidget::event(event);
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

void HotkeyButton::keyPressEvent(QKeyEvent* event) {
    event->accept();
    const vk::Code code = platform::VirtualKey(*event);
    // Print Screen is the host's to relay (PressPrintScreenKey), never taken from the keyboard.
    if (code == vk::None || code == vk::Snapshot)
        return;
    const std::uint32_t modifiers = ModifiersOf(*event, code);
    if (!ProcessCmdKey(code, modifiers))
        KeyDown(code, modifiers);
}

void HotkeyButton::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    if (!event->isAutoRepeat())
        KeyUp();
}

// A modifier released after the focus moved on (Shift+Tab) never reaches the box; a modifier
// alone must not stay behind as the hotkey.
void HotkeyButton::focusOutEvent(QFocusEvent* event) {
    KeyUp();
    QLineEdit::focusOutEvent(event);
}

void HotkeyButton::inputMethodEvent(QInputMethodEvent* event) {
    event->ignore();
}

QVariant HotkeyButton::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled)
        return false;
    return QLineEdit::inputMethodQuery(query);
}

} // namespace kroui
