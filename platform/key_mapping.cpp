// SPDX-License-Identifier: MIT
#include "platform/key_mapping.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <array>

namespace kroui::platform {
namespace {

// Positions of the Japanese 106/109 keyboard: X keycode -> virtual key and the scan code
// Windows reports for that place (PC/AT set 1, 0xE0xx for E0-prefixed keys). A zero scan code
// is the evdev code itself (keycode - 8), which set 1 shares for the main block. Keypad digit
// places are resolved from the event, since Num Lock decides between digits and cursor keys.
struct Position {
    quint32 keycode;
    vk::Code code;
    quint32 scan = 0;
};

// Lookups take the first match, so the order matters when searching by code: Shift at 50 comes
// before 62, Control at 37 before 105, Menu at 64 before 108 and Return at 36 before 104. That is
// how ScanCodeOfVirtualKey settles on the left or main key.
constexpr Position Positions[] = {
    {9, vk::Escape},      {10, vk::Digit(1)},    {11, vk::Digit(2)},   {12, vk::Digit(3)},
    {13, vk::Digit(4)},   {14, vk::Digit(5)},    {15, vk::Digit(6)},   {16, vk::Digit(7)},
    {17, vk::Digit(8)},   {18, vk::Digit(9)},    {19, vk::Digit(0)},   {20, vk::OemMinus},
    {21, vk::Oem7},       {22, vk::Back},        {23, vk::Tab},        {24, vk::Letter('Q')},
    {25, vk::Letter('W')}, {26, vk::Letter('E')}, {27, vk::Letter('R')}, {28, vk::Letter('T')},
    {29, vk::Letter('Y')}, {30, vk::Letter('U')}, {31, vk::Letter('I')}, {32, vk::Letter('O')},
    {33, vk::Letter('P')}, {34, vk::Oem3},        {35, vk::Oem4},       {36, vk::Return},
    {37, vk::Control},    {38, vk::Letter('A')}, {39, vk::Letter('S')}, {40, vk::Letter('D')},
    {41, vk::Letter('F')}, {42, vk::Letter('G')}, {43, vk::Letter('H')}, {44, vk::Letter('J')},
    {45, vk::Letter('K')}, {46, vk::Letter('L')}, {47, vk::OemPlus},    {48, vk::Oem1},
    {49, vk::OemAuto},    {50, vk::Shift},       {51, vk::Oem6},       {52, vk::Letter('Z')},
    {53, vk::Letter('X')}, {54, vk::Letter('C')}, {55, vk::Letter('V')}, {56, vk::Letter('B')},
    {57, vk::Letter('N')}, {58, vk::Letter('M')}, {59, vk::OemComma},   {60, vk::OemPeriod},
    {61, vk::Oem2},       {62, vk::Shift},       {63, vk::Multiply},   {64, vk::Menu},
    {65, vk::Space},      {66, vk::OemAttn},     {67, vk::Function(1)}, {68, vk::Function(2)},
    {69, vk::Function(3)}, {70, vk::Function(4)}, {71, vk::Function(5)}, {72, vk::Function(6)},
    {73, vk::Function(7)}, {74, vk::Function(8)}, {75, vk::Function(9)}, {76, vk::Function(10)},
    {77, vk::NumLock, 0xE045}, {78, vk::Scroll},  {82, vk::Subtract},   {86, vk::Add},
    {95, vk::Function(11)}, {96, vk::Function(12)}, {97, vk::Oem102, 0x73},
    {98, vk::Kana, 0x78}, {99, vk::Kana, 0x77},   {100, vk::Convert, 0x79},
    {101, vk::OemCopy, 0x70}, {102, vk::NonConvert, 0x7B}, {104, vk::Return, 0xE01C},
    {105, vk::Control, 0xE01D}, {106, vk::Divide, 0xE035}, {107, vk::Snapshot, 0xE037},
    {108, vk::Menu, 0xE038}, {110, vk::Home, 0xE047}, {111, vk::Up, 0xE048},
    {112, vk::Prior, 0xE049}, {113, vk::Left, 0xE04B}, {114, vk::Right, 0xE04D},
    {115, vk::End, 0xE04F}, {116, vk::Down, 0xE050}, {117, vk::Next, 0xE051},
    {118, vk::Insert, 0xE052}, {119, vk::Delete, 0xE053}, {127, vk::Pause, 0xE11D},
    {132, vk::Oem5, 0x7D}, {133, vk::LWin, 0xE05B}, {134, vk::RWin, 0xE05C},
    {135, vk::Apps, 0xE05D},
};

// The A key, keycode 38, becomes 30, which is 0x1E in set 1.
constexpr quint32 EvdevOffset = 8;

// Zero marks "derive it from the keycode", so an entry cannot state a real scan code of 0. Right
// Shift relies on this: 62 - 8 = 54 = 0x36, the value SidedVirtualKey compares with.
constexpr quint32 ScanOf(const Position& entry) {
    return entry.scan != 0 ? entry.scan : entry.keycode - EvdevOffset;
}

// Keypad places whose code follows Num Lock: digit (or decimal point) when Qt reports one.
constexpr std::array<std::pair<quint32, int>, 11> KeypadPlaces = {{
    {79, 7}, {80, 8}, {81, 9}, {83, 4}, {84, 5}, {85, 6}, {87, 1}, {88, 2}, {89, 3}, {90, 0},
    {91, -1},
}};

// F13..F24 sit at keycodes 191..202; set 1 numbers F13..F23 from 0x64 and F24 0x76.
constexpr quint32 F13Keycode = 191;
constexpr quint32 F24Keycode = 202;
constexpr quint32 F13Scan = 0x64;
// F24 breaks the run: counting on from F13Scan would give 0x6F, so it is handled apart from the
// arithmetic.
constexpr quint32 F24Scan = 0x76;

// Several Qt keys may lead to one code, because a shifted legend and the plain one sit on the same
// physical key: Key_Comma and Key_Less both give OemComma.
struct QtKey {
    int key;
    vk::Code code;
};

// Named keys and the legends of the Japanese layout, shifted or not.
constexpr QtKey QtKeys[] = {
    {Qt::Key_Escape, vk::Escape},     {Qt::Key_Tab, vk::Tab},          {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Backspace, vk::Back},    {Qt::Key_Return, vk::Return},    {Qt::Key_Enter, vk::Return},
    {Qt::Key_Insert, vk::Insert},     {Qt::Key_Delete, vk::Delete},    {Qt::Key_Pause, vk::Pause},
    {Qt::Key_Print, vk::Snapshot},    {Qt::Key_Clear, vk::Clear},      {Qt::Key_Home, vk::Home},
    {Qt::Key_End, vk::End},           {Qt::Key_Left, vk::Left},        {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},       {Qt::Key_Down, vk::Down},        {Qt::Key_PageUp, vk::Prior},
    {Qt::Key_PageDown, vk::Next},     {Qt::Key_Shift, vk::Shift},      {Qt::Key_Control, vk::Control},
    {Qt::Key_Alt, vk::Menu},          {Qt::Key_AltGr, vk::Menu},       {Qt::Key_Meta, vk::LWin},
    {Qt::Key_Super_L, vk::LWin},      {Qt::Key_Super_R, vk::RWin},     {Qt::Key_Menu, vk::Apps},
    {Qt::Key_CapsLock, vk::Capital},  {Qt::Key_NumLock, vk::NumLock},  {Qt::Key_ScrollLock, vk::Scroll},
    {Qt::Key_Space, vk::Space},       {Qt::Key_Minus, vk::OemMinus},   {Qt::Key_Equal, vk::OemMinus},
    {Qt::Key_AsciiCircum, vk::Oem7},  {Qt::Key_AsciiTilde, vk::Oem7},  {Qt::Key_yen, vk::Oem5},
    {Qt::Key_Bar, vk::Oem5},          {Qt::Key_At, vk::Oem3},          {Qt::Key_QuoteLeft, vk::Oem3},
    {Qt::Key_BracketLeft, vk::Oem4},  {Qt::Key_BraceLeft, vk::Oem4},   {Qt::Key_Semicolon, vk::OemPlus},
    {Qt::Key_Plus, vk::OemPlus},      {Qt::Key_Colon, vk::Oem1},       {Qt::Key_Asterisk, vk::Oem1},
    {Qt::Key_BracketRight, vk::Oem6}, {Qt::Key_BraceRight, vk::Oem6},  {Qt::Key_Comma, vk::OemComma},
    {Qt::Key_Less, vk::OemComma},     {Qt::Key_Period, vk::OemPeriod}, {Qt::Key_Greater, vk::OemPeriod},
    {Qt::Key_Slash, vk::Oem2},        {Qt::Key_Question, vk::Oem2},    {Qt::Key_Backslash, vk::Oem102},
    {Qt::Key_Underscore, vk::Oem102}, {Qt::Key_Exclam, vk::Digit(1)},  {Qt::Key_QuoteDbl, vk::Digit(2)},
    {Qt::Key_NumberSign, vk::Digit(3)}, {Qt::Key_Dollar, vk::Digit(4)}, {Qt::Key_Percent, vk::Digit(5)},
    {Qt::Key_Ampersand, vk::Digit(6)}, {Qt::Key_Apostrophe, vk::Digit(7)}, {Qt::Key_ParenLeft, vk::Digit(8)},
    {Qt::Key_ParenRight, vk::Digit(9)}, {Qt::Key_Henkan, vk::Convert}, {Qt::Key_Muhenkan, vk::NonConvert},
    {Qt::Key_Zenkaku_Hankaku, vk::OemAuto}, {Qt::Key_Eisu_toggle, vk::OemAttn},
    {Qt::Key_Hiragana_Katakana, vk::OemCopy}, {Qt::Key_Katakana, vk::Kana}, {Qt::Key_Hiragana, vk::Kana},
};

// Keypad operators, told apart from the main keys only by the keypad flag.
constexpr QtKey KeypadKeys[] = {
    {Qt::Key_Asterisk, vk::Multiply}, {Qt::Key_Plus, vk::Add},     {Qt::Key_Minus, vk::Subtract},
    {Qt::Key_Period, vk::Decimal},    {Qt::Key_Comma, vk::Decimal}, {Qt::Key_Slash, vk::Divide},
    {Qt::Key_Enter, vk::Return},
};

// The table's length is deduced from the array. Callers use the result directly as a condition,
// which relies on vk::None being zero.
template <std::size_t N>
vk::Code Find(const QtKey (&table)[N], int key) {
    for (const QtKey& entry : table)
        if (entry.key == key)
            return entry.code;
    return vk::None;
}

// Positions may only be consulted where the native scan code is an X-style keycode. The prefix
// test also accepts Wayland variants such as "wayland-egl".
bool HasPositions() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

} // namespace

// Gives None for the places in KeypadPlaces, which are deliberately absent from Positions;
// VirtualKey resolves those before it calls this.
vk::Code VirtualKeyFromX11Keycode(quint32 keycode) {
    for (const Position& entry : Positions)
        if (entry.keycode == keycode)
            return entry.code;
    // Keycode 191 gives Function(13) and 202 gives Function(24).
    if (keycode >= F13Keycode && keycode <= F24Keycode)
        return vk::Function(13 + static_cast<int>(keycode - F13Keycode));
    return vk::None;
}

vk::Code VirtualKeyFromQtKey(int key, bool keypad) {
    if (keypad) {
        // The keypad meaning has to be tried first: Key_Asterisk is Multiply here but Oem1 on the
        // main block. Keypad keys without an entry, such as Home, fall through to the common
        // lookup below.
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return vk::NumpadDigit(key - Qt::Key_0);
        if (const vk::Code code = Find(KeypadKeys, key))
            return code;
    }
    // Only unshifted digits arrive as Key_0 to Key_9; a shifted one arrives as its symbol and is
    // found in QtKeys, Key_Exclam giving Digit(1).
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return vk::Digit(key - Qt::Key_0);
    // Letters and function keys are mapped by offset, so both sides must be consecutive: Key_C is
    // KeyA + 2.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return vk::KeyA + static_cast<vk::Code>(key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vk::F1 + static_cast<vk::Code>(key - Qt::Key_F1);
    return Find(QtKeys, key);
}

// With Num Lock on, a keypad place reports a digit (or the decimal point); otherwise the
// cursor key printed beside it.
static vk::Code KeypadPlace(int digit, int key) {
    const bool numeric = (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Period ||
                         key == Qt::Key_Comma;
    // The keypad flag is passed as false so that the plain cursor code results: Key_Home on the 7
    // place gives vk::Home.
    if (!numeric)
        return VirtualKeyFromQtKey(key, false);
    // The event only tells whether Num Lock is on; the digit itself comes from the place. A digit
    // of -1 marks the decimal point.
    return digit < 0 ? vk::Decimal : vk::NumpadDigit(digit);
}

quint32 ScanCodeFromX11Keycode(quint32 keycode) {
    for (const Position& entry : Positions)
        if (entry.keycode == keycode)
            return ScanOf(entry);
    // A keypad place keeps one scan code whatever Num Lock says: keycode 79 gives 71, which is
    // 0x47, while the separate Home key at 110 gives 0xE047.
    for (const auto& place : KeypadPlaces)
        if (place.first == keycode)
            return keycode - EvdevOffset;
    // The upper bound is exclusive to leave F24 to the next line; F23 at keycode 201 gives 0x64 +
    // 10 = 0x6E.
    if (keycode >= F13Keycode && keycode < F24Keycode)
        return F13Scan + (keycode - F13Keycode);
    return keycode == F24Keycode ? F24Scan : 0;
}

// The place of a key known only by its code: the first one the layout gives it.
static quint32 ScanCodeOfVirtualKey(vk::Code code) {
    for (const Position& entry : Positions)
        if (entry.code == code)
            return ScanOf(entry);
    // Runs the keypad mapping backwards: vk::Decimal matches place 91 and gives 83, which is 0x53.
    for (const auto& [place, digit] : KeypadPlaces)
        if ((digit < 0 ? vk::Decimal : vk::NumpadDigit(digit)) == code)
            return place - EvdevOffset;
    // F1 to F12 were already found in Positions. The code is turned back into a keycode, so F15
    // becomes 193 and then scan code 0x66.
    if (code >= vk::Function(13) && code <= vk::F24)
        return ScanCodeFromX11Keycode(F13Keycode + (code - vk::Function(13)));
    // Reached by codes that no place carries, such as vk::Capital, which QtKeys can yield.
    return 0;
}

constexpr quint32 ExtendedScan = 0xE000;
constexpr quint32 RightShiftScan = 0x36;

vk::Code SidedVirtualKey(vk::Code code, quint32 scan) {
    // Only a high byte of 0xE0 counts as extended; the 0xE11D of Pause does not.
    const bool extended = (scan & 0xFF00) == ExtendedScan;
    switch (code) {
    case vk::Shift:
        // Right Shift has no E0 prefix, so it is told apart by its exact scan code. Any other
        // value, 0 included, counts as left.
        return scan == RightShiftScan ? vk::RShift : vk::LShift;
    case vk::Control:
        return extended ? vk::RControl : vk::LControl;
    case vk::Menu:
        return extended ? vk::RMenu : vk::LMenu;
    default:
        return code;
    }
}

HostKey HostKeyOf(const QKeyEvent& event) {
    const vk::Code code = VirtualKey(event);
    const quint32 keycode = event.nativeScanCode();
    // The scan code is taken from the keycode rather than from the virtual key, which would lose
    // the side: right Ctrl at 105 gives 0xE01D, while a search for vk::Control would stop at 37
    // and give 0x1D.
    quint32 scan = keycode != 0 && HasPositions() ? ScanCodeFromX11Keycode(keycode) : 0;
    // Also covers a real keycode that the tables do not know, as long as Qt's key produced a code.
    if (scan == 0 && code != vk::None)
        scan = ScanCodeOfVirtualKey(code);
    return {code, SidedVirtualKey(code, scan), scan};
}

vk::Code VirtualKey(const QKeyEvent& event) {
    const quint32 keycode = event.nativeScanCode();
    if (keycode != 0 && HasPositions()) {
        // Keypad places go first because their code depends on the event's key as well as the
        // keycode.
        for (const auto& [place, digit] : KeypadPlaces)
            if (place == keycode)
                return KeypadPlace(digit, event.key());
        // None is not final here: an unlisted keycode falls through to Qt's own key below.
        if (const vk::Code code = VirtualKeyFromX11Keycode(keycode))
            return code;
    }
    return VirtualKeyFromQtKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

} // namespace kroui::platform
