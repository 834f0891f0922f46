#include "input/key_labels.h"

#include "platform/virtual_keys.h"

namespace kroui {

namespace {
constexpr std::int32_t Code(vk::Code code) {
    return static_cast<std::int32_t>(code);
}
} // namespace

const std::array<KeyLabel, 16> assign_tkeys = {{
    {Code(vk::OemMinus), "-"},
    {Code(vk::Oem7), "^"},
    {Code(vk::Oem5), "\\"},
    {Code(vk::Oem3), "@"},
    {Code(vk::Oem4), "["},
    {Code(vk::OemPlus), ";"},
    {Code(vk::Oem1), ":"},
    {Code(vk::Oem6), "]"},
    {Code(vk::OemComma), ","},
    {Code(vk::OemPeriod), "."},
    {Code(vk::Oem2), "/"},
    {Code(vk::Oem102), "\\"},
    {Code(vk::Up), "↑"},
    {Code(vk::Left), "←"},
    {Code(vk::Right), "→"},
    {Code(vk::Down), "↓"},
}};

const std::array<KeyLabel, 40> assign_jkeys = {{
    {Code(vk::OemMinus), "-"},  {Code(vk::Oem7), "^"},       {Code(vk::Oem5), "\\"},
    {Code(vk::Oem3), "@"},      {Code(vk::Oem4), "["},       {Code(vk::OemPlus), ";"},
    {Code(vk::Oem1), ":"},      {Code(vk::Oem6), "]"},       {Code(vk::OemComma), ","},
    {Code(vk::OemPeriod), "."}, {Code(vk::Oem2), "/"},       {Code(vk::Oem102), "\\"},
    {Code(vk::Escape), "Esc"},  {Code(vk::Tab), "Tab"},      {Code(vk::OemAttn), "Caps"},
    {Code(vk::Shift), "Shift"}, {Code(vk::Control), "Ctrl"}, {Code(vk::NonConvert), "無変換"},
    {Code(vk::Space), "Space"}, {Code(vk::Convert), "変換"}, {Code(vk::OemCopy), "カナ"},
    {Code(vk::Back), "BS"},     {Code(vk::Return), "Enter"}, {Code(vk::Scroll), "Scrl"},
    {Code(vk::Pause), "Pause"}, {Code(vk::Insert), "Ins"},   {Code(vk::Home), "Home"},
    {Code(vk::Prior), "PgUp"},  {Code(vk::Delete), "Del"},   {Code(vk::End), "End"},
    {Code(vk::Next), "PgDn"},   {Code(vk::Up), "↑"},         {Code(vk::Left), "←"},
    {Code(vk::Right), "→"},     {Code(vk::Down), "↓"},       {Code(vk::Divide), "&/"},
    {Code(vk::Multiply), "&*"}, {Code(vk::Subtract), "&-"},  {Code(vk::Add), "&+"},
    {Code(vk::Decimal), "&."},
}};

const std::array<const char*, 16> assign_jbtns = {
    "X-", "X+", "Y-", "Y+", "Z-",   "Z+",   "R-",   "R+",
    "U-", "U+", "V-", "V+", "Pov↑", "Pov→", "Pov↓", "Pov←",
};

const std::array<std::int32_t, 10> assign_jdef = {2, 3, 0, 1, 16, 17, 18, 19, 20, 21};

namespace {

bool InRange(std::int32_t code, vk::Code first, vk::Code last) {
    return code >= Code(first) && code <= Code(last);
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
        return QStringLiteral("&%1").arg(code - Code(vk::Numpad0));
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
            return QStringLiteral("F%1").arg(option1 - Code(vk::F1) + 1);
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
