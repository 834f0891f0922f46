// SPDX-License-Identifier: MIT
// Labels of the ten-key and gamepad assignment buttons.
#include "input/key_labels.h"
#include "tests/unit/input_support.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kroui {
namespace {

// The label is UTF-8 text, so it goes through Expected before it is compared with the QString that
// the label functions return.
struct LabelCase {
    std::int32_t code;
    const char* label; // nullptr: no label
};

// Turns a null label into nullopt, which keeps "no label" distinct from an empty label when the
// optionals are compared.
std::optional<QString> Expected(const LabelCase& c) {
    return c.label ? std::optional<QString>(QString::fromUtf8(c.label)) : std::nullopt;
}

// The keys that both pages label the same way, in the tables' order.
const std::vector<LabelCase> SharedRows = {
    {0xBD, "-"}, {0xDE, "^"}, {0xDC, "\\"}, {0xC0, "@"}, {0xDB, "["}, {0xBB, ";"},
    {0xBA, ":"}, {0xDD, "]"}, {0xBC, ","},  {0xBE, "."}, {0xBF, "/"}, {0xE2, "\\"},
    {0x26, "↑"}, {0x25, "←"}, {0x27, "→"},  {0x28, "↓"},
};

// The order of these rows is free: the tests look each one up by its code. SharedRows is compared
// by position with assign_tkeys and must keep the table's order.
const std::vector<LabelCase> GamepadOnlyRows = {
    {0x1B, "Esc"},    {0x09, "Tab"},   {0xF0, "Caps"},  {0x10, "Shift"}, {0x11, "Ctrl"},
    {0x1D, "無変換"}, {0x20, "Space"}, {0x1C, "変換"},  {0xF2, "カナ"},  {0x08, "BS"},
    {0x0D, "Enter"},  {0x91, "Scrl"},  {0x13, "Pause"}, {0x2D, "Ins"},   {0x24, "Home"},
    {0x21, "PgUp"},   {0x2E, "Del"},   {0x23, "End"},   {0x22, "PgDn"},  {0x6F, "&/"},
    {0x6A, "&*"},     {0x6D, "&-"},    {0x6B, "&+"},    {0x6E, "&."},
};

// Formats shared by both pages: digits and letters as themselves, keypad digits underlined.
const std::vector<LabelCase> FormatRows = {
    {0x30, "0"}, {0x35, "5"},  {0x39, "9"},  {0x41, "A"},  {0x4D, "M"},
    {0x5A, "Z"}, {0x60, "&0"}, {0x64, "&4"}, {0x69, "&9"},
};

// Keys that neither page can take.
const std::vector<std::int32_t> NeverLabelled = {
    -1,
    -0x60,
    0x00,
    0x2F,
    0x3A,
    0x40,
    0x5B /* left Windows */,
    0x5C /* right Windows */,
    0x5D,
    0x12 /* Alt */,
    0x84 /* F13 */,
    0x87 /* F24 */,
    0xA0,
    0x2C,
    0x100,
    0x130,
    0x141,
    0x160,
    0x7FFFFFFF,
};

TEST(TenkeyLabel, TableRowsAndFormats) {
    for (const auto* rows : {&SharedRows, &FormatRows})
        for (const LabelCase& c : *rows)
            EXPECT_EQ(TenkeyLabel(c.code), Expected(c)) << std::hex << c.code;
}

// These codes do have labels in JoypadLabel, so the ten-key lookup must refuse them itself.
TEST(TenkeyLabel, KeysOnlyTheGamepadPageTakes) {
    for (const LabelCase& c : GamepadOnlyRows)
        EXPECT_EQ(TenkeyLabel(c.code), std::nullopt) << std::hex << c.code;
    // 0x70 to 0x7B are F1 to F12; subtracting 0x6F gives the number for the failure message, 0x70
    // giving F1.
    for (std::int32_t f = 0x70; f <= 0x7B; ++f)
        EXPECT_EQ(TenkeyLabel(f), std::nullopt) << "F" << f - 0x6F;
}

// NeverLabelled holds the neighbours of the accepted ranges, such as 0x2F before "0", 0x3A after
// "9" and 0x5B after "Z". It also holds 0x130, 0x141 and 0x160, which a lookup of the low byte
// alone would take for 0x30, 0x41 and 0x60.
TEST(TenkeyLabel, CodesWithoutLabel) {
    for (std::int32_t code : NeverLabelled)
        EXPECT_EQ(TenkeyLabel(code), std::nullopt) << std::hex << code;
}

TEST(TenkeyLabel, TableIsExactlyTheSharedRows) {
    // A size mismatch must stop the test here, because the loop indexes both tables with the same
    // row number.
    ASSERT_EQ(assign_tkeys.size(), SharedRows.size());
    for (std::size_t row = 0; row < SharedRows.size(); ++row) {
        EXPECT_EQ(assign_tkeys[row].code, SharedRows[row].code) << row;
        EXPECT_STREQ(assign_tkeys[row].label, SharedRows[row].label) << row;
    }
}

TEST(JoypadKeyLabel, TableRowsFormatsAndFunctionKeys) {
    for (const auto* rows : {&SharedRows, &GamepadOnlyRows, &FormatRows})
        for (const LabelCase& c : *rows)
            EXPECT_EQ(JoypadLabel(0, c.code, 0), Expected(c)) << std::hex << c.code;
    // Function keys are computed, not listed in a table: n = 1 gives code 0x70 and "F1", n = 12
    // gives 0x7B and "F12".
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(JoypadLabel(0, 0x6F + n, 0), QStringLiteral("F%1").arg(n));
}

TEST(JoypadKeyLabel, CodesWithoutLabel) {
    for (std::int32_t code : NeverLabelled)
        EXPECT_EQ(JoypadLabel(0, code, 0), std::nullopt) << std::hex << code;
}

// The 40 rows are the 16 shared ones plus the 24 of the gamepad page. Distinct codes, the total
// and the lookups below together prove that the table holds these codes and no others.
TEST(JoypadKeyLabel, TableHoldsFortyDistinctRows) {
    EXPECT_EQ(assign_jkeys.size(), 40u);
    std::set<std::int32_t> codes;
    for (const KeyLabel& row : assign_jkeys)
        codes.insert(row.code);
    // Each code once: a later duplicate row could never be reached.
    EXPECT_EQ(codes.size(), assign_jkeys.size());
    for (const auto* rows : {&SharedRows, &GamepadOnlyRows})
        for (const LabelCase& c : *rows)
            EXPECT_TRUE(codes.count(c.code)) << std::hex << c.code;
}

// With type 1 the third argument decides the label. Indexes 0 to 11 are axis directions in
// minus/plus pairs, 12 to 15 the Pov directions clockwise from up, and from 16 on the button
// number is index - 15, so 47 is button 32. The largest index shows that the subtraction has no
// upper limit.
TEST(JoypadControllerLabel, InputIndexes) {
    const std::vector<std::pair<std::int32_t, const char*>> cases = {
        {0, "X-"},
        {1, "X+"},
        {2, "Y-"},
        {3, "Y+"},
        {4, "Z-"},
        {5, "Z+"},
        {6, "R-"},
        {7, "R+"},
        {8, "U-"},
        {9, "U+"},
        {10, "V-"},
        {11, "V+"},
        {12, "Pov↑"},
        {13, "Pov→"},
        {14, "Pov↓"},
        {15, "Pov←"},
        {16, "ボタン1"},
        {17, "ボタン2"},
        {24, "ボタン9"},
        {25, "ボタン10"},
        {26, "ボタン11"},
        {47, "ボタン32"},
        {0x7FFFFFFF, "ボタン2147483632"},
    };
    for (const auto& [index, label] : cases) {
        EXPECT_EQ(JoypadLabel(1, 0, index), QString::fromUtf8(label)) << index;
        // The joystick id never shows in the label.
        EXPECT_EQ(JoypadLabel(1, 7, index), QString::fromUtf8(label)) << index;
    }
    EXPECT_EQ(JoypadLabel(1, 0, -1), std::nullopt);
    EXPECT_EQ(JoypadLabel(1, 0, INT32_MIN), std::nullopt);
}

// The arguments would give "A" under type 0 and "Y-" under type 1, so only the type can be the
// reason for the missing label.
TEST(JoypadLabel, UnknownTypesHaveNoLabel) {
    for (std::uint32_t type : {2u, 3u, 0xFFFFFFFFu}) {
        EXPECT_EQ(JoypadLabel(type, 0x41, 0), std::nullopt) << type;
        EXPECT_EQ(JoypadLabel(type, 0, 2), std::nullopt) << type;
    }
}

TEST(JoypadDefaults, LabelledAsTheirLogicalButtons) {
    const char* const labels[] = {"Y-",      "Y+",      "X-",      "X+",      "ボタン1",
                                  "ボタン2", "ボタン3", "ボタン4", "ボタン5", "ボタン6"};
    // k indexes both arrays, so labels needs an entry for each default. The first four expect
    // indexes 2, 3, 0 and 1, the other six expect 16 to 21.
    for (std::size_t k = 0; k < assign_jdef.size(); ++k)
        EXPECT_EQ(JoypadLabel(1, 0, assign_jdef[k]), QString::fromUtf8(labels[k])) << k;
}

} // namespace
} // namespace kroui
