// SPDX-License-Identifier: MIT
// HotkeyButton: a text box that captures one key combination (a main key with any of Ctrl,
// Shift and Alt) and shows it in words. It never takes typed text.
#pragma once

#include "input/key_labels.h"
#include <kroui/kroui.h>

#include <QLineEdit>
#include <array>
#include <cstdint>

namespace kroui {

// Modifier flags as they sit in the second byte of a packed hotkey.
namespace hotkey {
constexpr std::uint32_t Shift = KROLIB_UI_HOTKEY_SHIFT >> 8;
constexpr std::uint32_t Ctrl = KROLIB_UI_HOTKEY_CTRL >> 8;
constexpr std::uint32_t Alt = KROLIB_UI_HOTKEY_ALT >> 8;
constexpr std::uint32_t AllModifiers = Shift | Ctrl | Alt;
} // namespace hotkey

struct HotkeyCombination {
    std::uint32_t key = 0;       // virtual-key code of the main key, 0 for none
    std::uint32_t modifiers = 0; // hotkey::Shift | Ctrl | Alt
};

// Packed value: bits 0-7 the main key, 8 Shift, 9 Ctrl, 10 Alt.
std::uint32_t PackHotkey(const HotkeyCombination& combination);
// Other bits of the value are ignored.
HotkeyCombination UnpackHotkey(std::uint32_t value);

// The `keys` label, else the toolkit's standard name of the key.
QString HotkeyKeyName(std::uint32_t code);
// "なし" when empty; modifiers in the order Ctrl, Shift, Alt joined by " + ".
QString HotkeyText(const HotkeyCombination& combination);

class HotkeyButton : public QLineEdit {
    Q_OBJECT

public:
    explicit HotkeyButton(QWidget* parent = nullptr);

    std::uint32_t Hotkey() const;
    void Hotkey(std::uint32_t value);
    // Print Screen alone, as if pressed and released with no modifier.
    void PressPrintScreenKey();
    void ResetHotkey();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    // Key down and key up of one key, by virtual-key code and the modifiers held.
    void KeyDown(std::uint32_t code, std::uint32_t modifiers);
    void KeyUp();
    // Keys taken before the key-down stage; true when consumed.
    bool ProcessCmdKey(std::uint32_t code, std::uint32_t modifiers);
    void Redraw();

    std::uint32_t m_Hotkey = 0;
    std::uint32_t m_Modifiers = 0;
};

} // namespace kroui
