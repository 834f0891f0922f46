// SPDX-License-Identifier: MIT
// The polling decision over one joystick reading, and the tick over a joystick source.
#include "input/joypad_polling.h"
#include "input/key_labels.h"
#include "tests/unit/input_support.h"

#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace kroui {
namespace {

// Tests how joystick state becomes an input number and how a polling tick stores it in the armed
// button. FindInput is run over a table of capabilities and readings: axis n gives 2n at its low
// end and 2n + 1 at its high end, the hat gives 12 to 15, and button bit b gives 16 + b.
// CheckJoypad is then run over FakeSource, whose call count shows how far a scan went. The tests
// arm a button first, because a tick with nothing armed leaves the source alone.
constexpr std::uint32_t AllOptional = JoystickCaps::HasZ | JoystickCaps::HasR | JoystickCaps::HasU |
                                      JoystickCaps::HasV | JoystickCaps::HasHat;
// Lies between the thresholds 16383 and 49152, so it is neutral for the range 0..65535 only. A
// case that narrows an axis has to set its position as well.
constexpr std::uint32_t Mid = 32767;

// Six axes over 0..65535, hat, 16 buttons, everything at rest.
JoystickCaps FullCaps() {
    JoystickCaps caps;
    caps.axes.fill({0, 65535});
    caps.flags = AllOptional;
    caps.buttonCount = 16;
    return caps;
}

// Hat, buttons and pressed count keep the defaults of JoystickReading. The tests rely on those
// meaning no input, and the "at rest" case checks it.
JoystickReading Resting() {
    JoystickReading reading;
    reading.positions.fill(Mid);
    return reading;
}

// An expected value of nullopt means that no input is found; name appears in the failure message.
struct ReadingCase {
    const char* name;
    JoystickCaps caps;
    JoystickReading reading;
    std::optional<std::int32_t> expected;
};

// Applies edit to a fresh resting reading, so a case states just what differs from rest.
template <typename Edit> JoystickReading Reading(Edit edit) {
    JoystickReading reading = Resting();
    edit(reading);
    return reading;
}

template <typename Edit> JoystickCaps Caps(Edit edit) {
    JoystickCaps caps = FullCaps();
    edit(caps);
    return caps;
}

// The sectors meet at 4500, 13500 and 22500, where the next direction begins; 31500 still belongs
// to left and up starts at 31501. The value for centred is recognised by its low 16 bits, so
// 0x1234FFFF counts too.
JoystickReading Hat(std::uint32_t angle) {
    return Reading([angle](JoystickReading& r) { r.hat = angle; });
}

JoystickReading Axis(int axis, std::uint32_t pos) {
    return Reading([axis, pos](JoystickReading& r) { r.positions[axis] = pos; });
}

// Mask and count are separate because the count decides whether the mask is looked at: mask 0x1
// with count 0 gives nothing. Of several bits the lowest wins, so 0x24 (bits 2 and 5) gives 16 + 2
// = 18.
JoystickReading Buttons(std::uint32_t mask, std::uint32_t count) {
    return Reading([mask, count](JoystickReading& r) {
        r.buttons = mask;
        r.pressedCount = count;
    });
}

// The rows at the end fix the precedence: axes in the order X, Y, Z, R, U, V, then the hat, then
// the buttons.
const std::vector<ReadingCase>& Cases() {
    // Range 0..65535: quarter 16383, low side below 16383, high side above 49152.
    static const std::vector<ReadingCase> cases = {
        {"at rest", FullCaps(), Resting(), std::nullopt},
        {"X low edge of the middle half", FullCaps(), Axis(0, 16383), std::nullopt},
        {"X just inside the low quarter", FullCaps(), Axis(0, 16382), 0},
        {"X high edge of the middle half", FullCaps(), Axis(0, 49152), std::nullopt},
        {"X just inside the high quarter", FullCaps(), Axis(0, 49153), 1},
        {"Y up", FullCaps(), Axis(1, 0), 2},
        {"Y down", FullCaps(), Axis(1, 65535), 3},
        {"Z low", FullCaps(), Axis(2, 0), 4},
        {"R high", FullCaps(), Axis(3, 65535), 7},
        {"U low", FullCaps(), Axis(4, 100), 8},
        {"V high", FullCaps(), Axis(5, 65000), 11},
        {"throttle resting at its minimum", FullCaps(), Axis(2, 0), 4},
        {"Z without its capability flag",
         Caps([](JoystickCaps& c) { c.flags &= ~JoystickCaps::HasZ; }), Axis(2, 0), std::nullopt},
        {"V without its capability flag",
         Caps([](JoystickCaps& c) { c.flags &= ~JoystickCaps::HasV; }), Axis(5, 0), std::nullopt},
        {"X tested without any flag", Caps([](JoystickCaps& c) { c.flags = 0; }), Axis(0, 0), 0},
        {"empty range, min = max", Caps([](JoystickCaps& c) {
             // An empty range has to be skipped explicitly: position 0 is below 500 and would
             // otherwise count as X low.
             c.axes[0] = {500, 500};
         }),
         Axis(0, 0), std::nullopt},
        {"empty range skipped, next axis found", Caps([](JoystickCaps& c) {
             c.axes[0] = {0, 0};
         }),
         Reading([](JoystickReading& r) {
             r.positions[0] = 0;
             r.positions[1] = 65535;
         }),
         3},
        {"narrow range 100..104, quarter 1", Caps([](JoystickCaps& c) {
             // The quarter is (104 - 100) / 4 = 1, so low means below 101: 100 is found and 101 is
             // neutral.
             c.axes[0] = {100, 104};
         }),
         Axis(0, 100), 0},
        {"narrow range 100..104, neutral", Caps([](JoystickCaps& c) {
             c.axes[0] = {100, 104};
         }),
         Axis(0, 101), std::nullopt},
        {"range 0..3, quarter 0: low end is not found", Caps([](JoystickCaps& c) {
             // 3 / 4 is 0 in integers, so low would mean below 0 and high above 3, which no
             // position in the range reaches.
             c.axes[0] = {0, 3};
         }),
         Axis(0, 0), std::nullopt},
        {"range 0..3, quarter 0: high end is not found", Caps([](JoystickCaps& c) {
             c.axes[0] = {0, 3};
         }),
         Axis(0, 3), std::nullopt},
        {"hat 0 is up", FullCaps(), Hat(0), 12},
        {"hat 4499 is up", FullCaps(), Hat(4499), 12},
        {"hat 4500 is right", FullCaps(), Hat(4500), 13},
        {"hat 13499 is right", FullCaps(), Hat(13499), 13},
        {"hat 13500 is down", FullCaps(), Hat(13500), 14},
        {"hat 22499 is down", FullCaps(), Hat(22499), 14},
        {"hat 22500 is left", FullCaps(), Hat(22500), 15},
        {"hat 31500 is left", FullCaps(), Hat(31500), 15},
        {"hat 31501 is up", FullCaps(), Hat(31501), 12},
        {"hat 36000 is up", FullCaps(), Hat(36000), 12},
        {"hat centred", FullCaps(), Hat(0xFFFF), std::nullopt},
        {"hat centred, high bits set", FullCaps(), Hat(0x1234FFFF), std::nullopt},
        {"hat without its capability flag",
         Caps([](JoystickCaps& c) { c.flags &= ~JoystickCaps::HasHat; }), Hat(9000), std::nullopt},
        {"button 1", FullCaps(), Buttons(0x1, 1), 16},
        {"two buttons: the lower wins", FullCaps(), Buttons(0x24, 2), 18},
        {"button 16", FullCaps(), Buttons(0x8000, 1), 31},
        {"no pressed count, no button", FullCaps(), Buttons(0x1, 0), std::nullopt},
        {"button beyond the button count", Caps([](JoystickCaps& c) { c.buttonCount = 4; }),
         Buttons(0x10, 1), std::nullopt},
        {"button 32 of a 32-button pad", Caps([](JoystickCaps& c) { c.buttonCount = 32; }),
         Buttons(0x80000000u, 1), 47},
        {"stick left with a button: axes first", FullCaps(), Reading([](JoystickReading& r) {
             r.positions[0] = 0;
             r.buttons = 1;
             r.pressedCount = 1;
         }),
         0},
        {"hat with a button: hat first", FullCaps(), Reading([](JoystickReading& r) {
             r.hat = 18000;
             r.buttons = 1;
             r.pressedCount = 1;
         }),
         14},
        {"V with the hat: axes first", FullCaps(), Reading([](JoystickReading& r) {
             // V low gives 10, although the hat alone would give 12.
             r.positions[5] = 0;
             r.hat = 0;
         }),
         10},
        {"Y before Z", FullCaps(), Reading([](JoystickReading& r) {
             r.positions[1] = 0;
             r.positions[2] = 0;
         }),
         2},
    };
    return cases;
}

TEST(FindInput, Readings) {
    for (const ReadingCase& c : Cases())
        EXPECT_EQ(FindInput(c.caps, c.reading), c.expected) << c.name;
}

// A scripted source that counts every call but the id of a slot, which names the controller.
constexpr std::int32_t IdOfSlot(std::uint32_t slot) {
    // Keeps ids apart from slot numbers: slot 2 has id 0x4202, so storing the slot in place of the
    // id would show.
    return 0x4200 + static_cast<std::int32_t>(slot);
}

class FakeSource : public JoystickSource {
public:
    // An empty caps or reading stands for a query that fails on that slot.
    struct Pad {
        std::optional<JoystickCaps> caps;
        std::optional<JoystickReading> reading;
    };
    std::vector<Pad> pads;
    int calls = 0;

    std::uint32_t DeviceCount() override {
        ++calls;
        return static_cast<std::uint32_t>(pads.size());
    }
    std::int32_t Id(std::uint32_t slot) override { return IdOfSlot(slot); }
    std::optional<JoystickCaps> Capabilities(std::uint32_t slot) override {
        ++calls;
        // at() throws for a slot beyond the pads, so a scan that goes too far fails the test.
        return pads.at(slot).caps;
    }
    std::optional<JoystickReading> Read(std::uint32_t slot) override {
        ++calls;
        return pads.at(slot).reading;
    }
};

class CheckJoypadTest : public ::testing::Test {
protected:
    // The polling functions take plain pointers, while owned keeps the widgets alive. The reset
    // gives every button its default assignment, which later tests compare against.
    void SetUp() override {
        for (auto& button : owned)
            button = std::make_unique<JoypadButton>();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            buttons[i] = owned[i].get();
        ResetAllJoypadButton(buttons);
    }
    void Arm(std::size_t index) {
        // Arming is a mouse click; the group then pulls every other button.
        QTest::mouseClick(buttons[index], Qt::LeftButton);
        // The fixture connects no signals, so the group's click handling is called by hand.
        JoypadButton_MouseClick(buttons, buttons[index]);
    }

    std::array<std::unique_ptr<JoypadButton>, 20> owned;
    JoypadButtons buttons{};
    FakeSource source;
};

// The count stays at 0 after five ticks, so not even the number of devices is asked for.
TEST_F(CheckJoypadTest, NothingArmedMakesNoSourceCall) {
    source.pads = {{FullCaps(), Axis(0, 0)}};
    for (int tick = 0; tick < 5; ++tick)
        CheckJoypad(buttons, source);
    EXPECT_EQ(source.calls, 0);
    EXPECT_EQ(buttons[2]->AssignOption2(), 0); // left still X- of pad 0, by the reset
}

TEST_F(CheckJoypadTest, UnreadableIdsAreSkipped) {
    // Slot 0 fails on its capabilities and slot 1 on its reading; neither ends the scan. Slot 2
    // reports bit 1, which is input 17 and is labelled as button 2, since labels count from one.
    source.pads = {
        {std::nullopt, Resting()}, {FullCaps(), std::nullopt}, {FullCaps(), Buttons(0x2, 1)}};
    Arm(13); // pad 2, right
    CheckJoypad(buttons, source);
    EXPECT_FALSE(buttons[13]->Pushed());
    EXPECT_EQ(buttons[13]->AssignType(), 1u);
    EXPECT_EQ(buttons[13]->AssignOption1(), IdOfSlot(2));
    EXPECT_EQ(buttons[13]->AssignOption2(), 17);
    EXPECT_EQ(buttons[13]->text(), QStringLiteral("ボタン2"));
}

TEST_F(CheckJoypadTest, FirstJoystickInSlotOrderWinsAndScanStops) {
    // Slot 1 has its hat at left (15). Slot 2 would give Y low (2) if the scan went on or started
    // from the other end.
    source.pads = {{FullCaps(), Resting()}, {FullCaps(), Hat(27000)}, {FullCaps(), Axis(1, 0)}};
    Arm(4);
    CheckJoypad(buttons, source);
    EXPECT_EQ(buttons[4]->AssignOption1(), IdOfSlot(1));
    EXPECT_EQ(buttons[4]->AssignOption2(), 15);
    // Count, then caps and reading of slots 0 and 1; slot 2 is never asked.
    EXPECT_EQ(source.calls, 5);
}

TEST_F(CheckJoypadTest, NoInputKeepsTheButtonArmed) {
    source.pads = {{FullCaps(), Resting()}};
    Arm(0);
    CheckJoypad(buttons, source);
    CheckJoypad(buttons, source);
    EXPECT_TRUE(buttons[0]->Pushed());
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Y-"));
    // The stick moves between two ticks; R at its high end is input 7, shown as "R+", and this
    // tick ends the armed state.
    source.pads[0].reading = Axis(3, 65535);
    CheckJoypad(buttons, source);
    EXPECT_FALSE(buttons[0]->Pushed());
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("R+"));
}

TEST_F(CheckJoypadTest, OnlyTheArmedButtonChanges) {
    source.pads = {{FullCaps(), Axis(0, 0)}};
    Arm(19);
    CheckJoypad(buttons, source);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_FALSE(buttons[i]->Pushed()) << i;
        if (i != 19) {
            // Buttons come in two pads of ten with the same defaults, hence the index modulo 10.
            EXPECT_EQ(buttons[i]->AssignOption2(), assign_jdef[i % 10]) << i;
        }
    }
    EXPECT_EQ(buttons[19]->AssignOption1(), IdOfSlot(0));
    EXPECT_EQ(buttons[19]->AssignOption2(), 0);
}

} // namespace
} // namespace kroui
