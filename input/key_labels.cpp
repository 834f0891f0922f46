#include "input/key_labels.h"

#include "platform/virtual_keys.h"

namespace kroui {

const std::array<KeyLabel, 16> assign_tkeys = {{
    {vk::Signed(vk::OemMinus), "-"},
    {vk::Signed(vk::Oem7), "^"},
    {vk::Signed(vk::Oem5), "\\"},
    {vk::Signed(vk::Oem3), "@"},
    {vk::Signed(vk::Oem4), "["},
    {vk::Signed(vk::OemPlus), ";"},
    {vk::Signed(vk::Oem1), ":"},
    {vk::Signed(vk::Oem6), "]"},
    {vk::Signed(vk::OemComma), ","},
    {vk::Signed(vk::OemPeriod), "."},
    {vk::Signed(vk::Oem2), "/"},
    {vk::Signed(vk::Oem102), "\\"},
    {vk::Signed(vk::Up), "↑"},
    {vk::Signed(vk::Left), "←"},
    {vk::Signed(vk::Right), "→"},
    {vk::Signed(vk::Down), "↓"},
}};

const std::array<KeyLabel, 40> assign_jkeys = {{
    {vk::Signed(vk::OemMinus), "-"},   {vk::Signed(vk::Oem7), "^"},
    {vk::Signed(vk::Oem5), "\\"},      {vk::Signed(vk::Oem3), "@"},
    {vk::Signed(vk::Oem4), "["},       {vk::Signed(vk::OemPlus), ";"},
    {vk::Signed(vk::Oem1), ":"},       {vk::Signed(vk::Oem6), "]"},
    {vk::Signed(vk::OemComma), ","},   {vk::Signed(vk::OemPeriod), "."},
    {vk::Signed(vk::Oem2), "/"},       {vk::Signed(vk::Oem102), "\\"},
    {vk::Signed(vk::Escape), "Esc"},   {vk::Signed(vk::Tab), "Tab"},
    {vk::Signed(vk::OemAttn), "Caps"}, {vk::Signed(vk::Shift), "Shift"},
    {vk::Signed(vk::Control), "Ctrl"}, {vk::Signed(vk::NonConvert), "無変換"},
    {vk::Signed(vk::Space), "Space"},  {vk::Signed(vk::Convert), "変換"},
    {vk::Signed(vk::OemCopy), "カナ"}, {vk::Signed(vk::Back), "BS"},
    {vk::Signed(vk::Return), "Enter"}, {vk::Signed(vk::Scroll), "Scrl"},
    {vk::Signed(vk::Pause), "Pause"},  {vk::Signed(vk::Insert), "Ins"},
    {vk::Signed(vk::Home), "Home"},    {vk::Signed(vk::Prior), "PgUp"},
    {vk::Signed(vk::Delete), "Del"},   {vk::Signed(vk::End), "End"},
    {vk::Signed(vk::Next), "PgDn"},    {vk::Signed(vk::Up), "↑"},
    {vk::Signed(vk::Left), "←"},       {vk::Signed(vk::Right), "→"},
    {vk::Signed(vk::Down), "↓"},       {vk::Signed(vk::Divide), "&/"},
    {vk::Signed(vk::Multiply), "&*"},  {vk::Signed(vk::Subtract), "&-"},
    {vk::Signed(vk::Add), "&+"},       {vk::Signed(vk::Decimal), "&."},
}};

const std::array<const char*, 16> assign_jbtns = {
    "X-", "X+", "Y-", "Y+", "Z-",   "Z+",   "R-",   "R+",
    "U-", "U+", "V-", "V+", "Pov↑", "Pov→", "Pov↓", "Pov←",
};

const std::array<std::int32_t, 10> assign_jdef = {2, 3, 0, 1, 16, 17, 18, 19, 20, 21};

namespace {

bool InRange(std::int32_t code, vk::Code first, vk::Code last) {
    return code >= vk::Signed(first) && code <= vk::Signed(last);
}

template <std::size_t N>
std::optional<QString> FindLabel(const std::array<KeyLabel, N>& table, std::int32_t code) {
    for (const KeyLabel& row : table)
        if (row.code == code)
            return QString::fromUtf8(row.label);
    return std::nullopt;
}

// Digits and letters are shown as themselves; keypad digits are underlined.
std::optional<QString> CharacterLabel(std::int32_t code) {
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

std::optional<QString> TenkeyLabel(std::int32_t code) {
    if (auto label = CharacterLabel(code))
        return label;
    return FindLabel(assign_tkeys, code);
}

std::optional<QString> JoypadLabel(std::uint32_t type, std::int32_t option1, std::int32_t option2) {
    switch (type) {
    case 0:
        if (auto label = CharacterLabel(option1))
            return label;
        if (InRange(option1, vk::Function(1), vk::Function(12)))
            return QStringLiteral("F%1").arg(option1 - vk::Signed(vk::F1) + 1);
        return FindLabel(assign_jkeys, option1);
    case 1:
        if (option2 < 0)
            return std::nullopt;
        if (option2 < FirstButtonInput)
            return QString::fromUtf8(assign_jbtns[static_cast<std::size_t>(option2)]);
        return QStringLiteral("ボタン%1").arg(static_cast<qint64>(option2) - FirstButtonInput + 1);
    default:
        return std::nullopt;
    }
}

} // namespace kroui
