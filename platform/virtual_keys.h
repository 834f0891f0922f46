// SPDX-License-Identifier: MIT
// Windows virtual-key codes, from the published numbering. The library speaks these throughout.
#pragma once

#include <cstdint>

namespace kroui::vk {

using Code = std::uint32_t;

// A code as the signed 32-bit number the label tables and the store hold.
constexpr std::int32_t Signed(Code code) {
    return static_cast<std::int32_t>(code);
}

constexpr Code None = 0x00;
constexpr Code Back = 0x08;
constexpr Code Tab = 0x09;
constexpr Code Clear = 0x0C;
constexpr Code Return = 0x0D;
constexpr Code Shift = 0x10;
constexpr Code Control = 0x11;
constexpr Code Menu = 0x12; // Alt
constexpr Code Pause = 0x13;
constexpr Code Capital = 0x14;
constexpr Code Kana = 0x15;
constexpr Code Kanji = 0x19;
constexpr Code Escape = 0x1B;
constexpr Code Convert = 0x1C;
constexpr Code NonConvert = 0x1D;
constexpr Code Space = 0x20;
constexpr Code Prior = 0x21; // Page Up
constexpr Code Next = 0x22;  // Page Down
constexpr Code End = 0x23;
constexpr Code Home = 0x24;
constexpr Code Left = 0x25;
constexpr Code Up = 0x26;
constexpr Code Right = 0x27;
constexpr Code Down = 0x28;
constexpr Code Snapshot = 0x2C; // Print Screen
constexpr Code Insert = 0x2D;
constexpr Code Delete = 0x2E;
constexpr Code Key0 = 0x30; // '0'..'9' are 0x30..0x39
constexpr Code KeyA = 0x41; // 'A'..'Z' are 0x41..0x5A
constexpr Code LWin = 0x5B;
constexpr Code RWin = 0x5C;
constexpr Code Apps = 0x5D;
constexpr Code Numpad0 = 0x60; // keypad 0..9 are 0x60..0x69
constexpr Code Multiply = 0x6A;
constexpr Code Add = 0x6B;
constexpr Code Separator = 0x6C;
constexpr Code Subtract = 0x6D;
constexpr Code Decimal = 0x6E;
constexpr Code Divide = 0x6F;
constexpr Code F1 = 0x70; // F1..F24 are 0x70..0x87
constexpr Code F12 = 0x7B;
constexpr Code F24 = 0x87;
constexpr Code NumLock = 0x90;
constexpr Code Scroll = 0x91;
constexpr Code LShift = 0xA0;
constexpr Code RShift = 0xA1;
constexpr Code LControl = 0xA2;
constexpr Code RControl = 0xA3;
constexpr Code LMenu = 0xA4;
constexpr Code RMenu = 0xA5;
constexpr Code Oem1 = 0xBA;       // ':' on the Japanese layout
constexpr Code OemPlus = 0xBB;    // ';'
constexpr Code OemComma = 0xBC;   // ','
constexpr Code OemMinus = 0xBD;   // '-'
constexpr Code OemPeriod = 0xBE;  // '.'
constexpr Code Oem2 = 0xBF;       // '/'
constexpr Code Oem3 = 0xC0;       // '@'
constexpr Code Oem4 = 0xDB;       // '['
constexpr Code Oem5 = 0xDC;       // yen
constexpr Code Oem6 = 0xDD;       // ']'
constexpr Code Oem7 = 0xDE;       // '^'
constexpr Code Oem102 = 0xE2;     // ro
constexpr Code ProcessKey = 0xE5; // what an input method reports for keys it takes
constexpr Code OemAttn = 0xF0;    // 英数
constexpr Code OemCopy = 0xF2;    // カタカナひらがな
constexpr Code OemAuto = 0xF3;    // 半角/全角

constexpr Code Digit(int d) {
    return Key0 + static_cast<Code>(d);
}
constexpr Code Letter(char c) {
    return KeyA + static_cast<Code>(c - 'A');
}
constexpr Code NumpadDigit(int d) {
    return Numpad0 + static_cast<Code>(d);
}
constexpr Code Function(int n) {
    return F1 + static_cast<Code>(n - 1);
}

} // namespace kroui::vk
