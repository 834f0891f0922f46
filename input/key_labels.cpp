// SPDX-License-Identifier: MIT
#include "input/key_labels.h"

#include "platform/virtual_keys.h"

#include <algorithm>

namespace kroui {

namespace {

// The punctuation keys of the Japanese layout, in the order every table lists them; two keys
// carry the backslash (yen and ro).
constexpr std::array<KeyLabel, 12> Punctuation = {{
    {vk::OemMinus, "-"},
    {vk::Oem7, "^"},
    {vk::Oem5, "\\"},
    {vk::Oem3, "@"},
    {vk::Oem4, "["},
    {vk::OemPlus, ";"},
    {vk::Oem1, ":"},
    {vk::Oem6, "]"},
    {vk::OemComma, ","},
    {vk::OemPeriod, "."},
    {vk::Oem2, "/"},
    {vk::Oem102, "\\"},
}};

constexpr std::array<KeyLabel, 4> Arrows = {{
    {vk::Up, "↑"},
    {vk::Left, "←"},
    {vk::Right, "→"},
    {vk::Down, "↓"},
}};

// The comma fold runs left to right, and each copy starts where the last one ended. Rows therefore
// keep the order of the arguments, which FindLabel's first match depends on.
template <std::size_t... N>
constexpr auto Join(const std::array<KeyLabel, N>&... parts) {
    std::array<KeyLabel, (N + ...)> rows{};
    auto out = rows.begin();
    ((out = std::copy(parts.begin(), parts.end(), out)), ...);
    return rows;
}

} // namespace

// 12 + 4 rows. The declared size must equal the sum of the parts, or the initialisation does not
// compile; a new row means changing both.
const std::array<KeyLabel, 16> assign_tkeys = Join(Punctuation, Arrows);

// 12 + 19 + 4 + 5 rows. The keypad operators carry "&", which tells them apart from the
// punctuation keys: "&-" is the keypad minus, "-" the main one. Digits, letters and F1 to F12 have
// no rows because JoypadLabel handles them before it searches here.
const std::array<KeyLabel, 40> assign_jkeys = Join(
    Punctuation,
    std::array<KeyLabel, 19>{{
        {vk::Escape, "Esc"},  {vk::Tab, "Tab"},      {vk::OemAttn, "Caps"},
        {vk::Shift, "Shift"}, {vk::Control, "Ctrl"}, {vk::NonConvert, "無変換"},
        {vk::Space, "Space"}, {vk::Convert, "変換"}, {vk::OemCopy, "カナ"},
        {vk::Back, "BS"},     {vk::Return, "Enter"}, {vk::Scroll, "Scrl"},
        {vk::Pause, "Pause"}, {vk::Insert, "Ins"},   {vk::Home, "Home"},
        {vk::Prior, "PgUp"},  {vk::Delete, "Del"},   {vk::End, "End"},
        {vk::Next, "PgDn"},
    }},
    Arrows,
    std::array<KeyLabel, 5>{{
        {vk::Divide, "&/"},
        {vk::Multiply, "&*"},
        {vk::Subtract, "&-"},
        {vk::Add, "&+"},
        {vk::Decimal, "&."},
    }});

// 10 + 12 + 21 rows. Keypad keys are spelled out with "Num" here instead of being marked with "&".
const std::array<KeyLabel, 43> keys = Join(
    std::array<KeyLabel, 10>{{
        {vk::Digit(0), "0"},
        {vk::Digit(1), "1"},
        {vk::Digit(2), "2"},
        {vk::Digit(3), "3"},
        {vk::Digit(4), "4"},
        {vk::Digit(5), "5"},
        {vk::Digit(6), "6"},
        {vk::Digit(7), "7"},
        {vk::Digit(8), "8"},
        {vk::Digit(9), "9"},
    }},
    Punctuation,
    std::array<KeyLabel, 21>{{
        {vk::NonConvert, "無変換"},
        {vk::Convert, "変換"},
        {vk::Scroll, "Scroll Lock"},
        {vk::Prior, "Page Up"},
        {vk::Next, "Page Down"},
        {vk::NumLock, "Num Lock"},
        {vk::NumpadDigit(0), "Num 0"},
        {vk::NumpadDigit(1), "Num 1"},
        {vk::NumpadDigit(2), "Num 2"},
        {vk::NumpadDigit(3), "Num 3"},
        {vk::NumpadDigit(4), "Num 4"},
        {vk::NumpadDigit(5), "Num 5"},
        {vk::NumpadDigit(6), "Num 6"},
        {vk::NumpadDigit(7), "Num 7"},
        {vk::NumpadDigit(8), "Num 8"},
        {vk::NumpadDigit(9), "Num 9"},
        {vk::Divide, "Num /"},
        {vk::Multiply, "Num *"},
        {vk::Subtract, "Num -"},
        {vk::Add, "Num +"},
        {vk::Decimal, "Num Del"},
    }});

// The position is the input index FindInput returns: 2 * axis for the minus side and one more for
// the plus side, so 5 is "Z+". Entries 12 to 15 follow HatUp to HatLeft, and reordering them would
// mislabel stored assignments.
const std::array<const char*, 16> assign_jbtns = {
    "X-", "X+", "Y-", "Y+", "Z-",   "Z+",   "R-",   "R+",
    "U-", "U+", "V-", "V+", "Pov↑", "Pov→", "Pov↓", "Pov←",
};

// These are input indices too: 2 and 3 are "Y-" and "Y+", 0 and 1 are "X-" and "X+", and 16 to 21
// show as ボタン1 to ボタン6.
const std::array<std::int32_t, 10> assign_jdef = {2, 3, 0, 1, 16, 17, 18, 19, 20, 21};

namespace {

// Both ends are included.
bool InRange(std::int32_t code, vk::Code first, vk::Code last) {
    return code >= vk::Signed(first) && code <= vk::Signed(last);
}

template <std::size_t N>
std::optional<QString> FindLabel(const std::array<KeyLabel, N>& table, std::int32_t code) {
    for (const KeyLabel& row : table)
        if (vk::Signed(row.code) == code)
            return QString::fromUtf8(row.label);
    return std::nullopt;
}

// Digits and letters are shown as themselves; keypad digits are underlined.
std::optional<QString> CharacterLabel(std::int32_t code) {
    // The code doubles as the character, which works because the virtual-key codes of digits and
    // capital letters equal their character codes.
    if (InRange(code, vk::Digit(0), vk::Digit(9)) ||
        InRange(code, vk::Letter('A'), vk::Letter('Z')))
        return QString(QChar(code));
    if (InRange(code, vk::NumpadDigit(0), vk::NumpadDigit(9)))
        return QStringLiteral("&%1").arg(code - vk::Signed(vk::Numpad0));
    return std::nullopt;
}

// Controller inputs 16 and up are the controller's buttons, counted from 1 for the player.
constexpr std::int32_t FirstButtonInput = 16;

} // namespace

// Function keys and keys such as Enter or Tab match neither step and so get no label.
std::optional<QString> TenkeyLabel(std::int32_t code) {
    if (auto label = CharacterLabel(code))
        return label;
    return FindLabel(assign_tkeys, code);
}

std::optional<QString> JoypadLabel(std::uint32_t type, std::int32_t option1, std::int32_t option2) {
    switch (type) {
    case 0:
        // A keyboard assignment looks at option1 only; option2 is ignored.
        if (auto label = CharacterLabel(option1))
            return label;
        // F12 is 11 codes after F1, giving 11 + 1 = 12.
        if (InRange(option1, vk::Function(1), vk::Function(12)))
            return QStringLiteral("F%1").arg(option1 - vk::Signed(vk::F1) + 1);
        return FindLabel(assign_jkeys, option1);
    case 1:
        // Must come before the table lookup: a negative value cast to size_t would index far
        // outside the table.
        if (option2 < 0)
            return std::nullopt;
        if (option2 < FirstButtonInput)
            return QString::fromUtf8(assign_jbtns[static_cast<std::size_t>(option2)]);
        // Input 16 becomes ボタン1 and input 47 ボタン32. There is no upper limit here, and option1, the
        // controller id, does not show, so the same input on two controllers reads alike.
        return QStringLiteral("ボタン%1").arg(static_cast<qint64>(option2) - FirstButtonInput + 1);
    default:
        return std::nullopt;
    }
}

QString SpokenLabel(const QString& label) {
    // Only the keypad labels start with "&", so "&+" is spoken as "テンキー +" while the main "+"
    // style keys are left as they are. The size test leaves a lone "&" untouched.
    if (label.size() > 1 && label.front() == QLatin1Char('&'))
        return QStringLiteral("テンキー ") + label.mid(1);
    return label;
}

QString AssignmentSpeech(const QString& key, const QString& label) {
    // JoypadButton::Load gives an empty caption to a triple without a label; the key is then
    // spoken alone, without a trailing colon.
    if (label.isEmpty())
        return key;
    return key + QStringLiteral(": ") + SpokenLabel(label);
}

} // namespace kroui
