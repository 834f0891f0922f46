// SPDX-License-Identifier: MIT
// The settings store: a fresh store's defaults, and its value rules (clamps, ignored values,
// index rules, bank selection, text and lists).
#include "api/host_text.h"
#include "settings/env_config.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <vector>

namespace kroui {
namespace {
// Creates settings stores, changes them through their setters and compares what the getters return
// afterwards. A fresh store is checked first, then a table of single-value rules, then the rules
// of the two list fields. Every table row gets a store of its own, so no row depends on an earlier
// one. Most names are overloaded: a call with the value writes, and a call without it reads. Text
// and list getters give an optional, so a false result means that nothing was ever stored, which
// differs from an empty text.
TEST(EnvConfig, FreshStoreHoldsTheDefaults) {
    const EnvConfig c;
    EXPECT_FALSE(c.Title());
    EXPECT_FALSE(c.BackgroundRun());
    EXPECT_FALSE(c.ResetFDSelect());
    EXPECT_TRUE(c.isFDEnabled());
    EXPECT_FALSE(c.FullScreenModeList());
    EXPECT_EQ(c.FullScreenMode(), 0);
    EXPECT_EQ(c.SoundQuality(), 3);
    EXPECT_FALSE(c.DisableSoundSourceBeep());
    EXPECT_TRUE(c.SoundSourceBeep());
    EXPECT_TRUE(c.SoundSourceFM());
    EXPECT_TRUE(c.SoundSourceMidi());
    EXPECT_FALSE(c.SoundSourceMidiDeviceNameList());
    EXPECT_FALSE(c.SoundSourceMidiDeviceName());
    EXPECT_FALSE(c.SoundFddSeek());
    // The loop runs one step past both ends, so -1 and 10 must read 0 just as the ten digits do.
    for (int k = -1; k <= 10; ++k)
        EXPECT_EQ(c.Tenkey(k), 0u) << k;
    EXPECT_FALSE(c.Joypad());
    EXPECT_EQ(c.JoypadNum(), 1);
    EXPECT_EQ(c.JoypadButtons(), 2);
    for (int pad = 0; pad < 2; ++pad)
        for (int button = 0; button < 10; ++button) {
            EXPECT_EQ(c.JoypadAssignType(pad, button), 0u);
            EXPECT_EQ(c.JoypadAssignOption1(pad, button), 0u);
            EXPECT_EQ(c.JoypadAssignOption2(pad, button), 0u);
        }
    EXPECT_FALSE(c.HideQuickSave());
    EXPECT_FALSE(c.QuickSave());
    EXPECT_EQ(c.ScreenCaptureKeyCode(), 0u);
    EXPECT_EQ(c.ScreenCaptureFileType(), 0);
    EXPECT_EQ(c.ScreenCapturePngOption(), 0u);
    EXPECT_EQ(c.ScreenCaptureJpegOption(), 0u);
    EXPECT_FALSE(c.ScreenCapturePath());
    EXPECT_FALSE(c.MovieCaptureResize());
    EXPECT_EQ(c.MovieCaptureWidth(), 0);
    EXPECT_EQ(c.MovieCaptureHeight(), 0);
    EXPECT_EQ(c.MovieCaptureKeyCode(), 0u);
    EXPECT_FALSE(c.MovieCapturePath());
    EXPECT_EQ(c.DipEnableGet(), 0);
    EXPECT_EQ(c.DipMaskGet(0), 0);
    EXPECT_EQ(c.DipMaskGet(1), 0);
    EXPECT_EQ(c.DipGet(0), 0);
    EXPECT_EQ(c.DipGet(1), 0);
}

// Every field reads as text so that numbers, truth values and optional strings share one table.
QString Show(long long value) {
    // Flags convert to a number here, so true reads as "1" and false as "0" in the expected
    // column.
    return QString::number(value);
}
// The quotes keep a stored empty text, shown as '', apart from a field that holds nothing, shown
// as none.
QString Show(const EnvConfig::Text& text) {
    return text ? QStringLiteral("'%1'").arg(*text) : "none";
}

// One row is one independent experiment: change runs on a fresh store, then read turns the result
// into text to compare with expected. A change may make several calls when the rule is about what
// a second call does to the first.
struct ValueRule {
    const char* what;
    std::function<void(EnvConfig&)> change;
    // Taking the store as const selects the reading overloads and keeps this step from changing
    // what it measures.
    std::function<QString(const EnvConfig&)> read;
    QString expected;
};

// Some rows pack two banks into one number, the second bank times 1000 plus the first. Writing
// 0x0F with index 5 must therefore read 15 * 1000 + 0 = 15000, and with index 0 it reads 15, so a
// write to the wrong bank or to both fails. The UINT_MAX row shows that the PNG clamp compares
// unsigned values: as a signed number it would be -1 and pass below 9.
const std::vector<ValueRule> ValueRules = {
    // Quality: 4 and above are ignored, the comparison is signed.
    {"quality 4 ignored", [](EnvConfig& c) { c.SoundQuality(4); },
     [](const EnvConfig& c) { return Show(c.SoundQuality()); }, "3"},
    {"quality INT_MAX ignored", [](EnvConfig& c) { c.SoundQuality(INT_MAX); },
     [](const EnvConfig& c) { return Show(c.SoundQuality()); }, "3"},
    {"quality 0 stored", [](EnvConfig& c) { c.SoundQuality(0); },
     [](const EnvConfig& c) { return Show(c.SoundQuality()); }, "0"},
    {"quality -1 stored", [](EnvConfig& c) { c.SoundQuality(-1); },
     [](const EnvConfig& c) { return Show(c.SoundQuality()); }, "-1"},
    {"quality 2 then 7 keeps 2",
     [](EnvConfig& c) {
         // The accepted 2 differs from the default 3, so the row shows that a refused value leaves
         // the last accepted one and does not fall back to the default.
         c.SoundQuality(2);
         c.SoundQuality(7);
     },
     [](const EnvConfig& c) { return Show(c.SoundQuality()); }, "2"},

    // Capture options are clamped, not ignored.
    {"png 12 stores 9", [](EnvConfig& c) { c.ScreenCapturePngOption(12); },
     [](const EnvConfig& c) { return Show(c.ScreenCapturePngOption()); }, "9"},
    {"png 9 stores 9", [](EnvConfig& c) { c.ScreenCapturePngOption(9); },
     [](const EnvConfig& c) { return Show(c.ScreenCapturePngOption()); }, "9"},
    {"png 8 stores 8", [](EnvConfig& c) { c.ScreenCapturePngOption(8); },
     [](const EnvConfig& c) { return Show(c.ScreenCapturePngOption()); }, "8"},
    {"png all bits stores 9", [](EnvConfig& c) { c.ScreenCapturePngOption(UINT_MAX); },
     [](const EnvConfig& c) { return Show(c.ScreenCapturePngOption()); }, "9"},
    {"jpeg 250 stores 100", [](EnvConfig& c) { c.ScreenCaptureJpegOption(250); },
     [](const EnvConfig& c) { return Show(c.ScreenCaptureJpegOption()); }, "100"},
    {"jpeg 100 stores 100", [](EnvConfig& c) { c.ScreenCaptureJpegOption(100); },
     [](const EnvConfig& c) { return Show(c.ScreenCaptureJpegOption()); }, "100"},
    {"jpeg 99 stores 99", [](EnvConfig& c) { c.ScreenCaptureJpegOption(99); },
     [](const EnvConfig& c) { return Show(c.ScreenCaptureJpegOption()); }, "99"},

    // Values without a rule are stored unchanged.
    {"full-screen mode beyond any list", [](EnvConfig& c) { c.FullScreenMode(-5); },
     [](const EnvConfig& c) { return Show(c.FullScreenMode()); }, "-5"},
    {"file type 5", [](EnvConfig& c) { c.ScreenCaptureFileType(5); },
     [](const EnvConfig& c) { return Show(c.ScreenCaptureFileType()); }, "5"},
    {"gamepad count negative", [](EnvConfig& c) { c.JoypadNum(-3); },
     [](const EnvConfig& c) { return Show(c.JoypadNum()); }, "-3"},
    {"fire buttons 7", [](EnvConfig& c) { c.JoypadButtons(7); },
     [](const EnvConfig& c) { return Show(c.JoypadButtons()); }, "7"},
    {"movie width negative", [](EnvConfig& c) { c.MovieCaptureWidth(-640); },
     [](const EnvConfig& c) { return Show(c.MovieCaptureWidth()); }, "-640"},

    // Ten-key: digits 0 to 9 only; reads outside read 0.
    {"tenkey 9 stored", [](EnvConfig& c) { c.Tenkey(9, 0x41); },
     [](const EnvConfig& c) { return Show(c.Tenkey(9)); }, "65"},
    {"tenkey 0 stored", [](EnvConfig& c) { c.Tenkey(0, 0x60); },
     [](const EnvConfig& c) { return Show(c.Tenkey(0)); }, "96"},
    {"tenkey 10 reads 0 after a write", [](EnvConfig& c) { c.Tenkey(10, 0x41); },
     [](const EnvConfig& c) { return Show(c.Tenkey(10)); }, "0"},
    {"tenkey 10 and -1 change no digit",
     [](EnvConfig& c) {
         // Reading index 10 back as 0 would not reveal a write that landed on another digit, so
         // this row writes past both ends and then adds up all ten digits.
         c.Tenkey(10, 0x41);
         c.Tenkey(-1, 0x42);
     },
     [](const EnvConfig& c) {
         // Any stray write would leave 0x41 or 0x42 in one of the digits and make the sum differ
         // from 0.
         long long sum = 0;
         for (int k = 0; k < 10; ++k)
             sum += c.Tenkey(k);
         return Show(sum);
     },
     "0"},

    // Gamepad assignment: pad 0 or 1, button 0 to 9; reads outside read 0.
    {"assign type pad 1 button 9", [](EnvConfig& c) { c.JoypadAssignType(1, 9, 1); },
     [](const EnvConfig& c) { return Show(c.JoypadAssignType(1, 9)); }, "1"},
    {"assign option 1 pad 0 button 0", [](EnvConfig& c) { c.JoypadAssignOption1(0, 0, 7); },
     [](const EnvConfig& c) { return Show(c.JoypadAssignOption1(0, 0)); }, "7"},
    {"assign option 2 pad 1 button 4", [](EnvConfig& c) { c.JoypadAssignOption2(1, 4, 12); },
     [](const EnvConfig& c) { return Show(c.JoypadAssignOption2(1, 4)); }, "12"},
    {"assign option 1 of pad 2 reads 0", [](EnvConfig& c) { c.JoypadAssignOption1(2, 0, 5); },
     [](const EnvConfig& c) { return Show(c.JoypadAssignOption1(2, 0)); }, "0"},
    {"assignments outside the table change nothing",
     [](EnvConfig& c) {
         // Each call breaks at least one bound: pad 2, button 10, pad -1 or button -1. In a flat
         // table of ten buttons per pad, pad 0 button 10 would be the same cell as pad 1 button 0,
         // so checking only the pad or only the total offset is not enough.
         c.JoypadAssignType(2, 0, 1);
         c.JoypadAssignType(0, 10, 1);
         c.JoypadAssignType(-1, 0, 1);
         c.JoypadAssignType(0, -1, 1);
         c.JoypadAssignOption1(0, 10, 3);
         c.JoypadAssignOption2(2, 9, 3);
     },
     [](const EnvConfig& c) {
         // Covers all three values of all twenty buttons, because a misplaced write may land in
         // any of them.
         long long sum = 0;
         for (int pad = 0; pad < 2; ++pad)
             for (int button = 0; button < 10; ++button)
                 sum += c.JoypadAssignType(pad, button) + c.JoypadAssignOption1(pad, button) +
                        c.JoypadAssignOption2(pad, button);
         return Show(sum);
     },
     "0"},
    {"assignments of one button leave its neighbours",
     [](EnvConfig& c) { c.JoypadAssignType(0, 3, 1); },
     [](const EnvConfig& c) {
         // Looks at the buttons on either side of button 3 on the same pad and at button 3 of the
         // other pad, which would catch a wrong stride as well as a wrong offset.
         return Show(c.JoypadAssignType(0, 2) + c.JoypadAssignType(0, 4) +
                     c.JoypadAssignType(1, 3));
     },
     "0"},

    // DIP banks: index 0 the first, any other value the second.
    {"mask index 5 writes bank 2", [](EnvConfig& c) { c.DipMaskSet(5, 0x0F); },
     [](const EnvConfig& c) { return Show(c.DipMaskGet(1) * 1000 + c.DipMaskGet(0)); }, "15000"},
    {"mask index 0 writes bank 1", [](EnvConfig& c) { c.DipMaskSet(0, 0x0F); },
     [](const EnvConfig& c) { return Show(c.DipMaskGet(1) * 1000 + c.DipMaskGet(0)); }, "15"},
    {"dip index -1 reads bank 2", [](EnvConfig& c) { c.DipSet(1, 0x81); },
     [](const EnvConfig& c) { return Show(c.DipGet(-1)); }, "129"},
    {"dip index -1 writes bank 2", [](EnvConfig& c) { c.DipSet(-1, 0x81); },
     [](const EnvConfig& c) { return Show(c.DipGet(0) * 1000 + c.DipGet(7)); }, "129"},

    // The beep availability flag is the opposite of its setter's argument.
    {"beep unavailable", [](EnvConfig& c) { c.SetSoundSourceBeep(false); },
     [](const EnvConfig& c) { return Show(c.DisableSoundSourceBeep()); }, "1"},
    {"beep available again",
     [](EnvConfig& c) {
         // The flag is first raised and then cleared. With the second call alone, the expected 0
         // would also be the untouched default.
         c.SetSoundSourceBeep(false);
         c.SetSoundSourceBeep(true);
     },
     [](const EnvConfig& c) { return Show(c.DisableSoundSourceBeep()); }, "0"},
    {"beep source switch is a separate field", [](EnvConfig& c) { c.SetSoundSourceBeep(false); },
     [](const EnvConfig& c) { return Show(c.SoundSourceBeep()); }, "1"},

    // Text: the title may be empty, names and folders never are.
    {"empty title stored", [](EnvConfig& c) { c.Title(""); },
     [](const EnvConfig& c) { return Show(c.Title()); }, "''"},
    {"empty screen folder keeps the previous",
     [](EnvConfig& c) {
         // A folder is stored first because on a fresh store ignoring the empty text and clearing
         // the field would look the same.
         c.ScreenCapturePath("/tmp/shots");
         c.ScreenCapturePath("");
     },
     [](const EnvConfig& c) { return Show(c.ScreenCapturePath()); }, "'/tmp/shots'"},
    {"empty movie folder keeps the previous",
     [](EnvConfig& c) {
         c.MovieCapturePath("/tmp/movies");
         c.MovieCapturePath("");
     },
     [](const EnvConfig& c) { return Show(c.MovieCapturePath()); }, "'/tmp/movies'"},
    {"movie folder replaced",
     [](EnvConfig& c) {
         // The counterpart of the rows around it: a non-empty folder does replace the earlier one,
         // so the setter is not simply write-once.
         c.MovieCapturePath("/a");
         c.MovieCapturePath("/b");
     },
     [](const EnvConfig& c) { return Show(c.MovieCapturePath()); }, "'/b'"},
    {"empty midi device keeps the previous",
     [](EnvConfig& c) {
         // The device name follows the folder rule, unlike the title, which accepts an empty text.
         c.SoundSourceMidiDeviceName("Synth");
         c.SoundSourceMidiDeviceName("");
     },
     [](const EnvConfig& c) { return Show(c.SoundSourceMidiDeviceName()); }, "'Synth'"},

    // Init applies its nine defaults again over changed values.
    {"init restores quality",
     [](EnvConfig& c) {
         // 0 is a value the setter accepts, so the 3 read afterwards can only come from Init.
         c.SoundQuality(0);
         c.Init();
     },
     [](const EnvConfig& c) { return Show(c.SoundQuality()); }, "3"},
};

TEST(EnvConfigRules, EachRuleHolds) {
    for (const ValueRule& rule : ValueRules) {
        // Created inside the loop, so a row's leftovers, such as a changed quality, cannot reach
        // the next row.
        EnvConfig config;
        rule.change(config);
        EXPECT_EQ(rule.read(config), rule.expected) << rule.what;
    }
}

// Both list setters follow the same rule; each case runs against both, with the host's array
// decoded as the interface does.
using ListSetter = void (EnvConfig::*)(const QStringList&);
using ListGetter = const EnvConfig::List& (EnvConfig::*)() const;
// Holds pointers to the setter and getter of one list field, so that the same rules run against
// both fields. The setter and getter share a name, and the member types ListSetter and ListGetter
// are what pick the overload. A new field needs exactly these two signatures to join the table.
struct ListField {
    const char* name;
    ListSetter set;
    ListGetter get;
};
const ListField ListFields[] = {
    {"full-screen modes", &EnvConfig::FullScreenModeList, &EnvConfig::FullScreenModeList},
    {"midi devices", &EnvConfig::SoundSourceMidiDeviceNameList,
     &EnvConfig::SoundSourceMidiDeviceNameList},
};

// Host arrays carry no length. A null entry ends them, so every array here that lacks an earlier
// end still has to finish with one.
const char* const TwoNames[] = {"640x400", "1280x800", nullptr};
// The entry after the empty string must not turn up in the result, which shows that reading stops
// there instead of skipping the gap.
const char* const NameEmptyName[] = {"800x600", "", "1024x768", nullptr};
// The text after the first entry is bait: if the null were skipped, the list would become "unread"
// instead of keeping its old value.
const char* const NullFirst[] = {nullptr, "unread", nullptr};
const char* const EmptyFirst[] = {"", "unread", nullptr};
const char* const OneName[] = {"only", nullptr};

// The expected value is an optional, so a row can ask for "no list was ever set" separately from a
// list with known entries.
struct ListRule {
    const char* what;
    const char* const* before; // set first when not null
    const char* const* entries;
    std::optional<QStringList> expected;
};

// The rows that keep the list start from TwoNames, so an accidental clearing shows up. The last
// two start from a fresh store and must end with no list at all, not with an empty one.
const ListRule ListRules[] = {
    {"two names and a null", nullptr, TwoNames, QStringList{"640x400", "1280x800"}},
    {"an empty string ends the list", TwoNames, NameEmptyName, QStringList{"800x600"}},
    {"a shorter list replaces a longer one", TwoNames, OneName, QStringList{"only"}},
    {"null array keeps the list", TwoNames, nullptr, QStringList{"640x400", "1280x800"}},
    {"null first entry keeps the list", TwoNames, NullFirst, QStringList{"640x400", "1280x800"}},
    {"empty first string keeps the list", TwoNames, EmptyFirst, QStringList{"640x400", "1280x800"}},
    {"null array on a fresh store stays none", nullptr, nullptr, std::nullopt},
    {"empty first string on a fresh store stays none", nullptr, EmptyFirst, std::nullopt},
};

TEST(EnvConfigRules, ListsCanBeReplacedButNeverEmptied) {
    for (const ListField& field : ListFields)
        for (const ListRule& rule : ListRules) {
            EnvConfig config;
            // A null before leaves the store fresh. It does not mean calling the setter with a
            // null array, which is a case of its own in the entries column.
            if (rule.before != nullptr)
                (config.*field.set)(HostStringList(rule.before));
            (config.*field.set)(HostStringList(rule.entries));
            EXPECT_EQ((config.*field.get)(), rule.expected) << field.name << ": " << rule.what;
        }
}

TEST(EnvConfigRules, TheTwoListsAreIndependent) {
    EnvConfig config;
    // Each list is checked at the moment the other is set: the second must still be missing here,
    // and the first must still hold its two names after the second is filled.
    config.FullScreenModeList(HostStringList(TwoNames));
    EXPECT_FALSE(config.SoundSourceMidiDeviceNameList());
    config.SoundSourceMidiDeviceNameList(HostStringList(OneName));
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma between the braces.
    EXPECT_EQ(config.FullScreenModeList(), (QStringList{"640x400", "1280x800"}));
}

} // namespace
} // namespace kroui
