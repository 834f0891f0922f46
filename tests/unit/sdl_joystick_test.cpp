// SPDX-License-Identifier: MIT
// The SDL joystick source and CheckJoypad over SDL virtual joysticks; no hardware needed.
#include "input/joypad_polling.h"
#include "input/sdl_joystick_source.h"
#include "tests/unit/input_support.h"
#include <kroui/kroui_sdl.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kroui {
namespace {

// One SDL virtual joystick, opened by the test to move its controls. Pads of the same product
// are identical controllers: they have the same SDL GUID.
class VirtualPad {
public:
    explicit VirtualPad(int axes = 6, int hats = 1, int buttons = 16,
                        SDL_JoystickType type = SDL_JOYSTICK_TYPE_UNKNOWN, Uint16 product = 0) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = static_cast<Uint16>(type);
        desc.naxes = static_cast<Uint16>(axes);
        desc.nhats = static_cast<Uint16>(hats);
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.vendor_id = product != 0 ? 0x4B52 : 0;
        desc.product_id = product;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        m_Instance = SDL_JoystickGetDeviceInstanceID(index);
        m_Handle = SDL_JoystickOpen(index);
        EXPECT_NE(m_Handle, nullptr) << SDL_GetError();
    }
    ~VirtualPad() { Detach(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void Axis(int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(m_Handle, axis, value); }
    void Hat(Uint8 bits) { SDL_JoystickSetVirtualHat(m_Handle, 0, bits); }
    void Button(int button, bool down) { SDL_JoystickSetVirtualButton(m_Handle, button, down); }

    // Device indexes shift as devices go; find ours by its instance id.
    int Index() const {
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == m_Instance)
                return index;
        return -1;
    }
    SDL_JoystickID Instance() const { return m_Instance; }
    std::uint32_t Tag() const { return KROUI_SdlGuidTag(SDL_JoystickGetGUID(m_Handle)); }

    void Detach() {
        if (!m_Handle)
            return;
        SDL_JoystickClose(m_Handle);
        m_Handle = nullptr;
        if (const int index = Index(); index >= 0)
            SDL_JoystickDetachVirtual(index);
    }

private:
    SDL_JoystickID m_Instance = -1;
    SDL_Joystick* m_Handle = nullptr;
};

class SdlJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // The ids below assume our virtual pads are the only devices.
        if (SDL_NumJoysticks() != 0)
            GTEST_SKIP() << "a real controller is attached to this machine";
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_JOYSTICK); }
};

TEST_F(SdlJoystickTest, CapabilitiesOfFullAndSmallPads) {
    VirtualPad full;
    VirtualPad small(2, 0, 4);
    SdlJoystickSource source;
    ASSERT_EQ(source.DeviceCount(), 2u);

    const std::optional<JoystickCaps> fullCaps = source.Capabilities(0);
    ASSERT_TRUE(fullCaps);
    EXPECT_EQ(fullCaps->flags, 0x1Fu);
    EXPECT_EQ(fullCaps->buttonCount, 16u);
    for (const AxisRange& range : fullCaps->axes) {
        EXPECT_EQ(range.min, 0u);
        EXPECT_EQ(range.max, 65535u);
    }

    const std::optional<JoystickCaps> smallCaps = source.Capabilities(1);
    ASSERT_TRUE(smallCaps);
    EXPECT_EQ(smallCaps->flags, 0u);
    EXPECT_EQ(smallCaps->buttonCount, 4u);
    EXPECT_EQ(smallCaps->axes[1].max, 65535u);
    // Missing axes have an empty range, so polling skips them.
    EXPECT_EQ(smallCaps->axes[2].max, smallCaps->axes[2].min);

    EXPECT_FALSE(source.Capabilities(2));
    EXPECT_FALSE(source.Read(2));
}

TEST_F(SdlJoystickTest, ReadingsOfAxesHatAndButtons) {
    VirtualPad pad;
    SdlJoystickSource source;
    ASSERT_EQ(source.DeviceCount(), 1u);

    pad.Axis(0, -32768);
    pad.Axis(1, 32767);
    pad.Axis(5, 0);
    pad.Button(2, true);
    pad.Button(15, true);
    source.DeviceCount();
    std::optional<JoystickReading> reading = source.Read(0);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->positions[0], 0u);
    EXPECT_EQ(reading->positions[1], 65535u);
    EXPECT_EQ(reading->positions[5], 32768u);
    EXPECT_EQ(reading->buttons, (1u << 2) | (1u << 15));
    EXPECT_EQ(reading->pressedCount, 2u);
    EXPECT_EQ(reading->hat & 0xFFFF, JoystickReading::HatCentred);

    const std::pair<Uint8, std::uint32_t> hats[] = {
        {SDL_HAT_UP, 0},
        {SDL_HAT_RIGHTUP, 4500},
        {SDL_HAT_RIGHT, 9000},
        {SDL_HAT_RIGHTDOWN, 13500},
        {SDL_HAT_DOWN, 18000},
        {SDL_HAT_LEFTDOWN, 22500},
        {SDL_HAT_LEFT, 27000},
        {SDL_HAT_LEFTUP, 31500},
        {SDL_HAT_CENTERED, 0xFFFF},
    };
    for (const auto& [bits, angle] : hats) {
        pad.Hat(bits);
        source.DeviceCount();
        reading = source.Read(0);
        ASSERT_TRUE(reading);
        EXPECT_EQ(reading->hat, angle) << int(bits);
    }
}

class SdlCheckJoypadTest : public SdlJoystickTest {
protected:
    void SetUp() override {
        SdlJoystickTest::SetUp();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            owned[i] = std::make_unique<JoypadButton>();
            buttons[i] = owned[i].get();
        }
        ResetAllJoypadButton(buttons);
    }
    void Arm(std::size_t index) {
        QTest::mouseClick(buttons[index], Qt::LeftButton);
        JoypadButton_MouseClick(buttons, buttons[index]);
        ASSERT_TRUE(buttons[index]->Pushed());
    }
    void ExpectAssigned(std::size_t index, std::int32_t id, std::int32_t input) {
        EXPECT_FALSE(buttons[index]->Pushed());
        EXPECT_EQ(buttons[index]->AssignType(), 1u);
        EXPECT_EQ(buttons[index]->AssignOption1(), id);
        EXPECT_EQ(buttons[index]->AssignOption2(), input);
    }

    std::array<std::unique_ptr<JoypadButton>, 20> owned;
    JoypadButtons buttons{};
};

TEST_F(SdlCheckJoypadTest, FirstInputOfFirstJoystickOnTheSameTick) {
    VirtualPad first, second;
    SdlJoystickSource source;
    Arm(4);
    CheckJoypad(buttons, source);
    EXPECT_TRUE(buttons[4]->Pushed()); // all at rest

    // Both pads show an input before the tick; id order decides, then the test order.
    second.Axis(0, -32768);
    first.Button(3, true);
    first.Hat(SDL_HAT_LEFT);
    CheckJoypad(buttons, source);
    ExpectAssigned(4, KROUI_SdlJoystickId(first.Index()), 15);
    EXPECT_EQ(buttons[4]->text(), QStringLiteral("Pov←"));
}

TEST_F(SdlCheckJoypadTest, SecondPadButtonTakesJoystickZero) {
    VirtualPad first, second;
    SdlJoystickSource source;
    Arm(15); // pad 2, button 2
    first.Button(9, true);
    CheckJoypad(buttons, source);
    ExpectAssigned(15, KROUI_SdlJoystickId(first.Index()), 25);
    EXPECT_EQ(buttons[15]->text(), QStringLiteral("ボタン10"));
}

// SDL puts a game controller's triggers (axes 4 and 5 here) at their minimum at rest. Read as a
// plain axis, a trigger would take every armed button at once and lock the pad out.
TEST_F(SdlCheckJoypadTest, TriggerTakesAnInputOnlyWhenPulled) {
    VirtualPad pad(6, 1, 16, SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    SdlJoystickSource source;
    Arm(2);
    CheckJoypad(buttons, source);
    EXPECT_TRUE(buttons[2]->Pushed()) << buttons[2]->text().toStdString();

    pad.Axis(4, 32767);
    CheckJoypad(buttons, source);
    ExpectAssigned(2, KROUI_SdlJoystickId(0), 9);
    EXPECT_EQ(buttons[2]->text(), QStringLiteral("U+"));
}

// Positions of plain axes and of triggers resting at either end.
TEST(AxisPositionTest, PlainAxesSpanTheRangeAndTriggersStartCentred) {
    struct Case {
        std::int16_t value;
        AxisRest rest;
        std::uint32_t position;
    };
    const Case cases[] = {
        {-32768, AxisRest::Centre, 0},     {0, AxisRest::Centre, 32768},
        {32767, AxisRest::Centre, 65535},  {-32768, AxisRest::Minimum, 32768},
        {0, AxisRest::Minimum, 49152},     {32767, AxisRest::Minimum, 65535},
        {32767, AxisRest::Maximum, 32768}, {0, AxisRest::Maximum, 16384},
        {-32768, AxisRest::Maximum, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AxisPosition(c.value, c.rest), c.position)
            << c.value << " rest " << static_cast<int>(c.rest);
}

TEST_F(SdlCheckJoypadTest, NoControllerLeavesTheButtonArmed) {
    SdlJoystickSource source;
    Arm(9);
    for (int tick = 0; tick < 3; ++tick)
        CheckJoypad(buttons, source);
    EXPECT_TRUE(buttons[9]->Pushed());
    EXPECT_EQ(buttons[9]->text(), QStringLiteral("ボタン6"));
}

// The library's source may outlive any number of dialog sessions and hosts that start and
// stop SDL themselves.
TEST(SdlJoystickLifetime, StartsLazilyAndQuitsWhatItStarted) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    for (int cycle = 0; cycle < 3; ++cycle) {
        auto source = std::make_unique<SdlJoystickSource>();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << "constructed " << cycle;
        EXPECT_EQ(source->DeviceCount(), 0u);
        EXPECT_NE(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
        source.reset();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u) << "destroyed " << cycle;
    }
}

TEST(SdlJoystickLifetime, SurvivesTheHostShuttingSdlDown) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SdlJoystickSource source;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    if (SDL_NumJoysticks() != 0) {
        SDL_Quit();
        GTEST_SKIP() << "a real controller is attached to this machine";
    }
    auto pad = std::make_unique<VirtualPad>();
    ASSERT_EQ(source.DeviceCount(), 1u);
    pad.reset();
    SDL_Quit(); // closes every joystick, ours too

    const std::int32_t id = source.Id(0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    VirtualPad again;
    // The same kind of pad under a new SDL is the same controller.
    EXPECT_EQ(source.DeviceCount(), 1u);
    EXPECT_TRUE(source.Capabilities(0));
    EXPECT_EQ(source.Id(0), id);
    again.Detach();
    SDL_Quit();
}

// The tag of a GUID is part of every id a host has saved: it must never change.
TEST(SdlJoystickIdRule, TagOfAGuidIsFixed) {
    SDL_JoystickGUID guid;
    for (int i = 0; i < 16; ++i)
        guid.data[i] = static_cast<Uint8>(i);
    EXPECT_EQ(KROUI_SdlGuidTag(guid), 0x7FF3A7u);
    SDL_zero(guid);
    const std::uint32_t tag = KROUI_SdlGuidTag(guid);
    EXPECT_GE(tag, 1u);
    EXPECT_LE(tag, KROUI_SDL_TAG_LIMIT);
}

// The host's reading of an assigned input agrees with what the dialog's polling assigns, for
// plain axes and for triggers resting at their minimum (axes 4 and 5 of a game controller). SDL
// gives a virtual axis its resting value when it is opened, so no virtual axis rests at its
// maximum; AxisPosition's table covers that side.
TEST_F(SdlJoystickTest, HostReadingOfAnInputAgreesWithThePolling) {
    VirtualPad pad(6, 1, 16, SDL_JOYSTICK_TYPE_GAMECONTROLLER);
    SdlJoystickSource source;
    ASSERT_EQ(source.DeviceCount(), 1u);
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pad.Instance());
    ASSERT_NE(joystick, nullptr);
    const Sint16 rests[JoystickAxes] = {0, 0, 0, 0, SDL_JOYSTICK_AXIS_MIN, SDL_JOYSTICK_AXIS_MIN};
    const Sint16 values[] = {-32768, -16386, -16385, -16384, -5,    -4,    -3,   0,
                             1,      2,      3,      16384,  16385, 16386, 32767};
    for (int axis = 0; axis < JoystickAxes; ++axis) {
        for (const Sint16 value : values) {
            pad.Axis(axis, value);
            source.DeviceCount();
            const std::optional<JoystickReading> reading = source.Read(0);
            ASSERT_TRUE(reading);
            const std::optional<std::int32_t> found = FindInput(*source.Capabilities(0), *reading);
            for (const std::int32_t side : {2 * axis, 2 * axis + 1})
                EXPECT_EQ(KROUI_SdlInputHeld(joystick, side) != 0, found == side)
                    << "axis " << axis << " value " << value << " side " << side;
        }
        pad.Axis(axis, rests[axis]);
    }

    struct Case {
        Uint8 hat;
        int button;
        std::vector<std::int32_t> held;
    };
    const Case cases[] = {
        {SDL_HAT_CENTERED, -1, {}},      {SDL_HAT_UP, -1, {12}},
        {SDL_HAT_RIGHTUP, -1, {12, 13}}, {SDL_HAT_LEFTDOWN, -1, {14, 15}},
        {SDL_HAT_CENTERED, 0, {16}},     {SDL_HAT_CENTERED, 15, {31}},
    };
    for (const Case& c : cases) {
        pad.Hat(c.hat);
        if (c.button >= 0)
            pad.Button(c.button, true);
        source.DeviceCount();
        std::vector<std::int32_t> held;
        for (std::int32_t input = 0; input < 40; ++input)
            if (KROUI_SdlInputHeld(joystick, input))
                held.push_back(input);
        EXPECT_EQ(held, c.held) << "hat " << int(c.hat) << " button " << c.button;
        if (c.button >= 0)
            pad.Button(c.button, false);
    }
    EXPECT_FALSE(KROUI_SdlInputHeld(joystick, -1));
}

// Plug sequences over three pads: A and B of two products, A2 identical to A. After the last
// step a button press on each attached pad is assigned through the dialog's polling; the id must
// be the pad's tag with the expected ordinal, and the host's lookup must find that very pad.
class PlugSequenceTest : public SdlCheckJoypadTest {
protected:
    static constexpr Uint16 ProductA = 1;
    static constexpr Uint16 ProductB = 2;

    struct Step {
        char pad; // 'A', 'B' or '2' (A2)
        bool plug;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::map<char, std::uint32_t> ordinals; // the attached pads at the end
    };

    // Plays the steps; returns each attached pad's id as the polling stored it.
    std::map<char, std::int32_t> Play(const Case& c) {
        std::map<char, std::unique_ptr<VirtualPad>> pads;
        SdlJoystickSource source;
        for (const Step& step : c.steps) {
            if (step.plug)
                pads[step.pad] = std::make_unique<VirtualPad>(
                    6, 1, 16, SDL_JOYSTICK_TYPE_UNKNOWN, step.pad == 'B' ? ProductB : ProductA);
            else
                pads.erase(step.pad);
            source.DeviceCount(); // the dialog polls in between
        }
        std::map<char, std::int32_t> ids;
        for (auto& [name, pad] : pads) {
            Arm(4);
            pad->Button(0, true);
            CheckJoypad(buttons, source);
            pad->Button(0, false);
            EXPECT_FALSE(buttons[4]->Pushed()) << c.name << ": pad " << name;
            const std::int32_t id = buttons[4]->AssignOption1();
            ids[name] = id;
            EXPECT_EQ(static_cast<std::uint32_t>(id), pad->Tag() << 8 | c.ordinals.at(name))
                << c.name << ": pad " << name;
            EXPECT_EQ(KROUI_SdlJoystickIndex(id), pad->Index()) << c.name << ": pad " << name;
        }
        EXPECT_EQ(ids.size(), c.ordinals.size()) << c.name;
        return ids;
    }
};

TEST_F(PlugSequenceTest, IdsNameTheControllerAndTheLookupFindsIt) {
    const Case cases[] = {
        {"plug A", {{'A', true}}, {{'A', 0}}},
        {"A, B", {{'A', true}, {'B', true}}, {{'A', 0}, {'B', 0}}},
        {"unplug A, re-plug A",
         {{'A', true}, {'B', true}, {'A', false}, {'A', true}},
         {{'A', 0}, {'B', 0}}},
        {"B before A", {{'B', true}, {'A', true}}, {{'A', 0}, {'B', 0}}},
        {"two identical pads", {{'A', true}, {'2', true}}, {{'A', 0}, {'2', 1}}},
        // Identical pads are told apart by SDL's order only: the one left takes the first place.
        {"first of two identical pads re-plugged",
         {{'A', true}, {'2', true}, {'A', false}, {'A', true}},
         {{'2', 0}, {'A', 1}}},
        {"unplug B", {{'A', true}, {'B', true}, {'B', false}}, {{'A', 0}}},
    };
    std::map<std::string, std::int32_t> byKindAndOrdinal;
    for (const Case& c : cases) {
        for (const auto& [name, id] : Play(c)) {
            const std::string key = std::string(1, name == '2' ? 'A' : name) + ":" +
                                    std::to_string(c.ordinals.at(name));
            const auto [first, added] = byKindAndOrdinal.emplace(key, id);
            EXPECT_EQ(id, first->second) << c.name << ": " << key;
        }
    }
    EXPECT_NE(byKindAndOrdinal.at("A:0"), byKindAndOrdinal.at("B:0"));
    EXPECT_NE(byKindAndOrdinal.at("A:0"), byKindAndOrdinal.at("A:1"));
    for (const auto& [key, id] : byKindAndOrdinal)
        EXPECT_GE(id, KROUI_SDL_POSITIONAL_IDS) << key;
}

// A fresh process is the next run of the host: SDL starts over with new instance ids and the
// pads come in another order, yet each keeps its id. The test runs itself again as that process.
constexpr const char* NextRunVariable = "KROUI_PLUG_SEQUENCE_NEXT_RUN";

TEST_F(PlugSequenceTest, IdsStayInTheNextRun) {
    if (std::getenv(NextRunVariable)) {
        const std::map<char, std::int32_t> ids =
            Play({"next run", {{'B', true}, {'A', true}}, {{'A', 0}, {'B', 0}}});
        std::printf("ids A=%d B=%d\n", ids.at('A'), ids.at('B'));
        return;
    }
    const std::map<char, std::int32_t> here =
        Play({"this run", {{'A', true}, {'B', true}}, {{'A', 0}, {'B', 0}}});
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(NextRunVariable, "1");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PlugSequenceTest.IdsStayInTheNextRun")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const std::string output = child.readAllStandardOutput().toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output;
    const std::string expected =
        "ids A=" + std::to_string(here.at('A')) + " B=" + std::to_string(here.at('B'));
    EXPECT_NE(output.find(expected), std::string::npos) << output;
}

// Polling leaves SDL as the host has it: events on, no hint left behind, and the subsystem only
// as long as the source lives. A host's own hint stays its choice.
TEST(SdlJoystickLifetime, LeavesEventStateAndHintsAsTheyWere) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS); // the other tests set it as a host
    for (const char* hostBackground : {static_cast<const char*>(nullptr), "0"}) {
        if (hostBackground)
            SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, hostBackground);
        {
            SdlJoystickSource source;
            source.DeviceCount();
            EXPECT_EQ(SDL_JoystickEventState(SDL_QUERY), SDL_ENABLE);
            EXPECT_EQ(SDL_GetHint(SDL_HINT_NO_SIGNAL_HANDLERS), nullptr);
            const char* background = SDL_GetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
            EXPECT_EQ(background ? std::string(background) : "unset",
                      hostBackground ? hostBackground : "unset");
        }
        EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_EVENTS), 0u);
    }
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

} // namespace
} // namespace kroui
