// SPDX-License-Identifier: MIT
// kroui-msx's gamepads: the assignments as openMSX joystick settings, the controller an id names
// (real SDL virtual joysticks in this process), and the port commands against a real openMSX,
// which runs its own SDL and so sees none of this process's virtual joysticks.
#include "controller_names.h"
#include "pad_ports.h"
#include "pads.h"

#include <kroui/kroui_sdl.h>

#include <SDL.h>
#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>

namespace {

using namespace msx;

// Values for the first field of a PadInput. A key input carries a key code and index 0; a stick
// input carries a controller id and the input index that host_input names. Since key is 0, a
// zeroed PadInput has the kind of a keyboard input with key code 0, which is why unassigned
// buttons need a rule of their own further down.
constexpr int32_t key = 0, stick = 1;

// Builds a pad from the listed buttons and leaves the others zeroed, meaning unassigned. Slots 0
// to 3 are up, down, left and right, 4 and 5 are the MSX triggers A and B, and 6 to 9 are the
// pad's buttons 3 to 6, for which an MSX port has no line.
PadAssignment pad_of(std::initializer_list<std::pair<unsigned, PadInput>> buttons) {
    PadAssignment pad{};
    for (const auto& [button, input] : buttons)
        pad[button] = input;
    return pad;
}

// An index is split into three ranges. Below 12 it is an axis, two indexes per axis with the
// negative side first, so 9 = 2 * 4 + 1 is +axis4. 12 to 15 are the hat's up, right, down and
// left, clockwise. From 16 on it is a button, so 47 - 16 gives button31. A negative index has an
// empty name.
TEST(MsxPads, InputIndexesAreOpenMsxHostInputs) {
    const std::map<int32_t, std::string> names = {
        {0, "-axis0"},   {1, "+axis0"},   {2, "-axis1"},    {3, "+axis1"},  {9, "+axis4"},
        {11, "+axis5"},  {12, "U_hat0"},  {13, "R_hat0"},   {14, "D_hat0"}, {15, "L_hat0"},
        {16, "button0"}, {17, "button1"}, {47, "button31"}, {-1, ""},
    };
    for (const auto& [index, name] : names)
        EXPECT_EQ(host_input(index), name) << index;
}

// Buttons vote for their controller by id: the id named most often wins, and keyboard inputs do
// not vote.
TEST(MsxPads, APadIsPlayedWithTheControllerMostOfItsButtonsName) {
    const int32_t a = 0x1234500, b = 0x6789A01;
    // The result is optional, because a pad without a controller has to differ from one played
    // with controller id 0, as the last check here shows.
    EXPECT_FALSE(pad_controller(PadAssignment{}));
    EXPECT_FALSE(pad_controller(pad_of({{0, {key, 0x26, 0}}, {4, {key, 0x20, 0}}})));
    // b is named by two buttons and a by one, so b wins although a comes first on the pad.
    EXPECT_EQ(
        pad_controller(pad_of({{0, {stick, a, 12}}, {1, {stick, b, 14}}, {4, {stick, b, 16}}})), b);
    EXPECT_EQ(pad_controller(pad_of({{0, {stick, a, 12}}, {1, {stick, b, 14}}})), a)
        << "a tie goes to the first";
    EXPECT_EQ(pad_controller(pad_of({{5, {stick, 0, 17}}})), 0) << "joystick 0 by position";
}

// The map is written in openMSX's order, LEFT RIGHT UP DOWN A B, not in slot order, so the
// expected strings do not follow the order of the assignments. A direction or trigger without an
// input of this controller is written as an empty list, {}.
TEST(MsxPads, TheConfigMapsDirectionsAndTwoTriggersOfThePadsController) {
    const int32_t pad_id = 0x1234500, other = 0x6789A01;
    struct Case {
        const char* what;
        PadAssignment pad;
        std::string config;
    };
    // Worked from the first case: slot 0 is up and holds index 2, which is -axis1, so the third
    // entry reads UP -axis1. In the last case slot 6 holds button1, yet B stays {}, because B is
    // taken from slot 5 alone.
    const Case cases[] = {
        {"stick and two buttons",
         pad_of({{0, {stick, pad_id, 2}},
                 {1, {stick, pad_id, 3}},
                 {2, {stick, pad_id, 0}},
                 {3, {stick, pad_id, 1}},
                 {4, {stick, pad_id, 16}},
                 {5, {stick, pad_id, 17}}}),
         "LEFT -axis0 RIGHT +axis0 UP -axis1 DOWN +axis1 A button0 B button1"},
        {"hat, a trigger for B",
         pad_of({{0, {stick, pad_id, 12}},
                 {1, {stick, pad_id, 14}},
                 {2, {stick, pad_id, 15}},
                 {3, {stick, pad_id, 13}},
                 {4, {stick, pad_id, 18}},
                 {5, {stick, pad_id, 9}}}),
         "LEFT L_hat0 RIGHT R_hat0 UP U_hat0 DOWN D_hat0 A button2 B +axis4"},
        {"keys, another controller and buttons 3 to 6 press nothing",
         pad_of({{0, {key, 0x26, 0}},
                 {1, {stick, other, 3}},
                 {4, {stick, pad_id, 16}},
                 {6, {stick, pad_id, 17}},
                 {9, {stick, pad_id, 18}}}),
         "LEFT {} RIGHT {} UP {} DOWN {} A button0 B {}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(joystick_config(c.pad, pad_id), c.config) << c.what;
}

// Both checks look at slots 0 to 5 and pass over the later ones, so the player is not told about a
// button that would press nothing on an MSX in any case.
TEST(MsxPads, ButtonsNoPortCanTakeAreFound) {
    const int32_t pad_id = 0x1234500, other = 0x6789A01;
    EXPECT_TRUE(has_keyboard_buttons(pad_of({{5, {key, 0x11, 0}}})));
    EXPECT_FALSE(has_keyboard_buttons(pad_of({{6, {key, 0x11, 0}}})))
        << "button 3 presses nothing anyway";
    // An empty pad is zeroed and so looks like ten keyboard inputs with key code 0; the code has
    // to be tested as well as the kind.
    EXPECT_FALSE(has_keyboard_buttons(PadAssignment{})) << "key 0 is no key";
    EXPECT_TRUE(
        has_other_controllers(pad_of({{0, {stick, pad_id, 2}}, {3, {stick, other, 1}}}), pad_id));
    // The other controller sits in slot 8 here, beyond the triggers, and so does not count; in
    // slot 3 above it did.
    EXPECT_FALSE(
        has_other_controllers(pad_of({{0, {stick, pad_id, 2}}, {8, {stick, other, 1}}}), pad_id));
}

TEST(MsxPads, OpenMsxsJoystickIsFoundByNameAndOrdinal) {
    // The listing has one joystick per line, its openMSX name and its host name parted by a tab. A
    // line without a tab, or with nothing before it, is dropped, which leaves three of these five.
    const auto joysticks = parse_joysticks("joystick1\tUSB Gamepad\n"
                                           "no tab here\n"
                                           "\tno name\n"
                                           "joystick3\tXbox 360 Controller\n"
                                           "joystick4\tUSB Gamepad\n");
    ASSERT_EQ(joysticks.size(), 3u);
    EXPECT_EQ(joysticks[1], (HostJoystick{"joystick3", "Xbox 360 Controller"}));
    // The ordinal counts joysticks of the same name in listing order, not lines: joystick4 is the
    // third entry, but the second USB Gamepad, so its ordinal is 1. An ordinal past the last of
    // its name finds nothing.
    EXPECT_EQ(matching_joystick(joysticks, "USB Gamepad", 0), "joystick1");
    EXPECT_EQ(matching_joystick(joysticks, "USB Gamepad", 1), "joystick4");
    EXPECT_EQ(matching_joystick(joysticks, "Xbox 360 Controller", 0), "joystick3");
    EXPECT_FALSE(matching_joystick(joysticks, "USB Gamepad", 2));
    EXPECT_FALSE(matching_joystick(joysticks, "Other", 0));
    EXPECT_TRUE(parse_joysticks("").empty());
}

// SDL virtual joysticks, present in this process only.
class VirtualJoysticks : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the subsystem starts, since starting joysticks also starts SDL's events,
        // which would otherwise take over SIGINT and SIGTERM in the test process.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    }
    void TearDown() override {
        for (int index : attached_)
            SDL_JoystickDetachVirtual(index);
        // SDL counts the starts of a subsystem, so this must pair with the SDL_InitSubSystem in
        // SetUp. GoogleTest runs TearDown after a failed or skipped SetUp too.
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // The controller id the settings dialog would store for it.
    int32_t attach(const char* name) {
        // Zeroed first, so that the callbacks and other fields not set below are null. SDL refuses
        // a description whose version field does not match.
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 2;
        desc.nbuttons = 4;
        desc.nhats = 1;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns the id.
        EXPECT_GE(index, 0) << SDL_GetError();
        attached_.push_back(index);
        return KROUI_SdlJoystickId(index);
    }
    std::vector<int> attached_;
};

TEST_F(VirtualJoysticks, AControllerIdIsTheJoystickOfItsNameAndOrdinal) {
    const int32_t first = attach("kroui test pad");
    const int32_t other = attach("kroui other pad");
    const int32_t second = attach("kroui test pad");
    ASSERT_NE(first, second) << "two of one kind get ordinals 0 and 1";
    const ControllerNames controllers;
    ASSERT_TRUE(controllers.available());
    struct Case {
        int32_t id;
        const char* name;
        int ordinal;
    };
    // The first three ids come from KROUI_SdlJoystickId and hold whatever the position is. The
    // plain id 2 is a position instead: the third joystick attached, which is the second "kroui
    // test pad", so its ordinal is 1.
    for (const Case& c : {Case{first, "kroui test pad", 0}, Case{other, "kroui other pad", 0},
                          Case{second, "kroui test pad", 1}, Case{2, "kroui test pad", 1}}) {
        const auto found = controllers.find(c.id);
        ASSERT_TRUE(found) << c.id;
        EXPECT_EQ(found->name, c.name) << c.id;
        EXPECT_EQ(found->ordinal, c.ordinal) << c.id;
    }
    EXPECT_FALSE(controllers.find(0x7FFFFF00)) << "a kind not attached";
    EXPECT_FALSE(controllers.find(3)) << "no fourth joystick";
}

// openMSX as a script: answers the joystick listing, takes every other command.
struct FakeOpenMsx {
    std::string joysticks;
    std::vector<std::string> commands;
    std::set<std::string> refused;
    Result operator()(const std::string& tcl) {
        // The listing is answered before anything is recorded, so commands holds just what changes
        // openMSX, and the tests can count and index it without the queries in between.
        if (tcl.find("machine_info pluggable") != std::string::npos)
            return {true, joysticks};
        commands.push_back(tcl);
        // The text of a command that is not a listing stays empty; success depends on whether the
        // exact command string is in refused.
        return {refused.count(tcl) == 0, ""};
    }
};

TEST_F(VirtualJoysticks, EachPadsControllerIsPluggedIntoItsPortWithItsMap) {
    const int32_t a = attach("kroui test pad");
    const int32_t b = attach("kroui other pad");
    FakeOpenMsx openmsx{"joystick1\tkroui test pad\njoystick2\tkroui other pad\n", {}, {}};
    std::vector<std::string> said;
    // The lambda refers to openmsx instead of handing over the object, so the commands PadPorts
    // sends land in the instance the test reads, and later changes to its listing are seen.
    PadPorts ports([&](const std::string& tcl) { return openmsx(tcl); },
                   [&](const std::string& line) { said.push_back(line); });
    const ControllerNames controllers;

    PadAssignments pads{};
    pads[0] = pad_of({{0, {stick, a, 12}}, {4, {stick, a, 16}}});
    pads[1] = pad_of({{4, {stick, b, 17}}});
    // The ports start out empty, so no unplug comes first. The map and the dead zone are set
    // before the plug, so a joystick does not enter a port with an older map.
    ports.apply(pads, true, controllers);
    EXPECT_EQ(openmsx.commands,
              (std::vector<std::string>{
                  "set joystick1_config {LEFT {} RIGHT {} UP U_hat0 DOWN {} A button0 B {}}",
                  "set joystick1_deadzone 50", "plug joyporta joystick1",
                  "set joystick2_config {LEFT {} RIGHT {} UP {} DOWN {} A button1 B {}}",
                  "set joystick2_deadzone 50", "plug joyportb joystick2"}));
    EXPECT_EQ(ports.plugged(), (std::array<std::string, 2>{"joystick1", "joystick2"}));
    EXPECT_EQ(said.size(), 2u);

    // The pads swap controllers: both come out before either goes in.
    openmsx.commands.clear();
    std::swap(pads[0], pads[1]);
    ports.apply(pads, true, controllers);
    // Two unplugs, then map, dead zone and plug for port A at 2 to 4 and for port B at 5 to 7.
    // Without both unplugs in front, joystick2 would be sent into joyporta while it is still in
    // joyportb.
    ASSERT_EQ(openmsx.commands.size(), 8u);
    EXPECT_EQ(openmsx.commands[0], "unplug joyporta");
    EXPECT_EQ(openmsx.commands[1], "unplug joyportb");
    EXPECT_EQ(openmsx.commands[4], "plug joyporta joystick2");
    EXPECT_EQ(openmsx.commands[7], "plug joyportb joystick1");

    // Applied again unchanged: the maps again, no plugging.
    openmsx.commands.clear();
    ports.apply(pads, true, controllers);
    // Map and dead zone for each of two pads. They are sent again even when unchanged, whereas
    // plugging depends on what PadPorts remembers as plugged.
    EXPECT_EQ(openmsx.commands.size(), 4u);
    for (const auto& command : openmsx.commands)
        EXPECT_EQ(command.rfind("set ", 0), 0u) << command;

    // Gamepads no longer in use: both ports empty.
    openmsx.commands.clear();
    ports.apply(pads, false, controllers);
    EXPECT_EQ(openmsx.commands, (std::vector<std::string>{"unplug joyporta", "unplug joyportb"}));
    EXPECT_EQ(ports.plugged(), (std::array<std::string, 2>{"", ""}));
}

TEST_F(VirtualJoysticks, WhatCannotBeDoneIsSaidOnceUntilItChanges) {
    const int32_t a = attach("kroui test pad");
    FakeOpenMsx openmsx{"joystick1\tkroui test pad\n", {}, {}};
    std::vector<std::string> said;
    PadPorts ports([&](const std::string& tcl) { return openmsx(tcl); },
                   [&](const std::string& line) { said.push_back(line); });
    const ControllerNames controllers;
    // Counts the lines that contain the part, so the checks need not spell out whole messages.
    const auto count = [&](const std::string& part) {
        return std::count_if(said.begin(), said.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    };

    PadAssignments pads{};
    // Pad 1 names two controllers once each. The tie goes to the first, which is attached, so the
    // pad is still plugged and the unknown one is reported as the second controller. Pad 2 mixes a
    // key with the controller pad 1 already has, which gives it two messages and an empty port.
    pads[0] = pad_of({{0, {stick, a, 12}}, {1, {stick, 0x7FFFFF00, 14}}});
    pads[1] = pad_of({{0, {key, 0x57, 0}}, {4, {stick, a, 17}}});
    // Two passes with the same pads: the second one has nothing new to report, so the counts below
    // stay at 1.
    for (int run = 0; run < 2; ++run)
        ports.apply(pads, true, controllers);
    EXPECT_EQ(count("pad 2's keyboard buttons press nothing"), 1);
    EXPECT_EQ(count("pad 1: the buttons on a second controller press nothing"), 1);
    EXPECT_EQ(count("pad 2 names pad 1's controller"), 1);
    EXPECT_EQ(ports.plugged(), (std::array<std::string, 2>{"joystick1", ""}));

    // Not connected, and not among openMSX's: said once each, the ports left empty.
    said.clear();
    pads = {};
    pads[0] = pad_of({{0, {stick, 0x7FFFFF00, 12}}});
    pads[1] = pad_of({{0, {stick, a, 12}}});
    // With an empty listing, pad 2's controller is attached in this process but unknown to
    // openMSX, while pad 1's id is unknown already here. The two cases have separate messages.
    openmsx.joysticks.clear();
    for (int run = 0; run < 2; ++run)
        ports.apply(pads, true, controllers);
    EXPECT_EQ(count("pad 1's controller is not connected; joyporta stays empty"), 1);
    EXPECT_EQ(count("pad 2's controller \"kroui test pad\" is not among openMSX's joysticks"), 1);
    EXPECT_EQ(count("keyboard"), 0) << "fixed: not said again";
    EXPECT_EQ(ports.plugged(), (std::array<std::string, 2>{"", ""}));

    // The player mends pad 2 and breaks it again: said again.
    pads[1] = pad_of({{0, {key, 0x57, 0}}});
    ports.apply(pads, true, controllers);
    // An empty pad has no keyboard buttons, so a pass with it makes PadPorts forget that the
    // message was given. Without this pass the next one would stay silent and the count would be
    // 1.
    pads[1] = {};
    ports.apply(pads, true, controllers);
    pads[1] = pad_of({{0, {key, 0x57, 0}}});
    ports.apply(pads, true, controllers);
    EXPECT_EQ(count("pad 2's keyboard buttons press nothing"), 2);
}

// The real openMSX, with its own SDL, which sees none of this process's virtual joysticks. It
// gets one joystick of ours: a named pipe that fake_joystick, preloaded, makes a classic Linux
// joystick ("kroui fake pad", two axes, four buttons); the test writes its input events.
class RealOpenMsx : public VirtualJoysticks {
protected:
    static constexpr const char* fake_pad = "kroui fake pad";

    void SetUp() override {
        VirtualJoysticks::SetUp();
        gchar* program = g_find_program_in_path("openmsx");
        if (program == nullptr)
            GTEST_SKIP() << "openMSX is not installed";
        // Copied, because g_find_program_in_path returns a string the caller must free.
        const std::string path = program;
        g_free(program);
        char folder[] = "/tmp/kroui-pads-XXXXXX";
        // g_mkdtemp writes the unique name over the X's, so folder has to be a writable array. The
        // name goes into folder_ at once, so TearDown can remove the folder whichever later step
        // fails.
        ASSERT_NE(g_mkdtemp(folder), nullptr);
        folder_ = folder;
        pipe_path_ = folder_ + "/js0";
        ASSERT_EQ(mkfifo(pipe_path_.c_str(), 0600), 0);
        // Held open for writing, so that openMSX's SDL opens it without waiting.
        pipe_ = open(pipe_path_.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(pipe_, 0);
        // Its own home, so that it reads and writes no settings of the user's.
        const std::string home = g_get_home_dir();
        // Set in this process because openMSX inherits its environment. The settings are needed
        // just for the start and are taken back afterwards, apart from SDL_AUDIODRIVER; a preload
        // left in place would reach other programs started from here.
        const std::pair<const char*, std::string> environment[] = {
            {"HOME", folder_},
            {"SDL_AUDIODRIVER", "dummy"},
            {"LD_PRELOAD", KROUI_FAKE_JOYSTICK},
            {"SDL_JOYSTICK_DEVICE", pipe_path_},
            {"KROUI_FAKE_JOYSTICK_NAME", fake_pad},
        };
        for (const auto& [name, value] : environment)
            g_setenv(name, value.c_str(), TRUE);
        std::string error;
        const bool started = openmsx_.start(path, {"-machine", "C-BIOS_MSX2+_JP"}, {}, error);
        for (const auto& [name, value] : environment)
            if (std::string(name) != "SDL_AUDIODRIVER")
                g_unsetenv(name);
        // The loop has removed HOME along with the others, so the saved value is put back. This is
        // done before started is checked, so that a failed start does not leave the changed
        // environment to the tests that follow.
        g_setenv("HOME", home.c_str(), TRUE);
        ASSERT_TRUE(started) << error;
        ASSERT_TRUE(openmsx_.call("set save_settings_on_exit false", 20000).ok);
        // Sent before the power goes on, so that the input layer and the joystick rules are in
        // place when the machine boots.
        for (const auto& command : machine_input_commands())
            ASSERT_TRUE(openmsx_.call(command).ok) << command;
        // Input reaches the machine in step with its time; openMSX would plug its joysticks now.
        ASSERT_TRUE(openmsx_.call("set power on").ok);
    }
    void TearDown() override {
        // openMSX is stopped before its pipe is closed and its home is removed. The two checks
        // below cover a SetUp that was skipped or failed before the pipe or the folder existed.
        openmsx_.stop();
        if (pipe_ >= 0)
            close(pipe_);
        if (!folder_.empty())
            std::filesystem::remove_all(folder_);
        VirtualJoysticks::TearDown();
    }

    // The fake pad's button or axis moves.
    void send(int type, int number, int value) {
        // Zeroed, so the event's time is 0 and no stray bytes enter the pipe.
        js_event event{};
        event.type = uint8_t(type);
        event.number = uint8_t(number);
        event.value = int16_t(value);
        // An event is far smaller than PIPE_BUF, so the write is atomic and the reader never finds
        // half an event. A failed ASSERT here leaves send, not the test that called it.
        ASSERT_EQ(write(pipe_, &event, sizeof event), ssize_t(sizeof event));
    }
    void button(int number, bool down) { send(JS_EVENT_BUTTON, number, down ? 1 : 0); }
    void axis(int number, int value) { send(JS_EVENT_AXIS, number, value); }

    // What the MSX reads from joystick port A (0) or B (1): UP DOWN LEFT RIGHT A B in bits 0 to
    // 5, 0 held.
    int port(int which) {
        const Result read = openmsx_.call("debug read joystickports " + std::to_string(which));
        // -1 for a failed read cannot be mistaken for a port value, since those are not negative.
        return read.ok ? std::atoi(read.text.c_str()) : -1;
    }
    int port_a() { return port(0); }
    // Input takes time to travel through the pipe, openMSX's SDL and the emulated machine, so the
    // port is polled. The sleep sits in the loop's step, so a match on the first read returns at
    // once; 150 tries of 20 ms allow about 3 seconds.
    bool port_becomes(int which, int wanted, int tries = 150) {
        for (int i = 0; i < tries; ++i, g_usleep(20000))
            if (port(which) == wanted)
                return true;
        return false;
    }
    bool port_a_becomes(int wanted, int tries = 150) { return port_becomes(0, wanted, tries); }

    OpenMsx openmsx_;
    std::string folder_, pipe_path_;
    // -1 until the pipe is open, as 0 would be a valid descriptor for TearDown to close.
    int pipe_ = -1;
};

// Six lines, low when held. Holding A alone clears bit 4, so the port reads 0x3F & ~0x10 = 0x2F.
constexpr int released = 0x3F, up_line = 0x01, a_line = 0x10, b_line = 0x20;

TEST_F(RealOpenMsx, TheInputLayerTakesKeysAndMouseButLetsTheJoysticksThrough) {
    EXPECT_EQ(openmsx_.call("activate_input_layer").text, "kroui\n");
    const std::string bound = openmsx_.call("bind -layer kroui").text;
    // A kind of event that is bound in the layer is taken by it; joystick events must be absent
    // from the list to pass on to the machine.
    for (const char* events : {"keyb:", "mouse button:", "mouse motion:", "mouse wheel:"})
        EXPECT_NE(bound.find(events), std::string::npos) << bound;
    EXPECT_EQ(bound.find("joy"), std::string::npos) << bound;

    // Plugged by hand, without PadPorts, so that this test depends on the input layer and
    // openMSX's default map alone.
    ASSERT_TRUE(openmsx_.call("plug joyporta joystick1").ok);
    EXPECT_EQ(port_a(), released);
    button(0, true); // A in openMSX's own map
    EXPECT_TRUE(port_a_becomes(released & ~a_line)) << port_a();
    button(0, false);
    EXPECT_TRUE(port_a_becomes(released)) << port_a();

    // A blocking layer, as kroui-msx had, keeps the joystick's input from the machine.
    ASSERT_TRUE(openmsx_.call("activate_input_layer -blocking shut").ok);
    button(0, true);
    // A state that must not come is waited for in full, so the tries are cut to 25, about half a
    // second.
    EXPECT_FALSE(port_a_becomes(released & ~a_line, 25));
}

TEST_F(RealOpenMsx, PadOnesControllerIsOpenMsxsJoystickInPortAWithTheAssignedMap) {
    // The virtual joystick has the name of the fake pad and is the first of that name here, so
    // PadPorts can match it to openMSX's joystick1 by name and ordinal. Its own events never reach
    // openMSX; those come through the pipe.
    const int32_t here = attach(fake_pad); // the same controller as this process sees it
    std::vector<std::string> said;
    PadPorts ports([&](const std::string& tcl) { return openmsx_.call(tcl); },
                   [&](const std::string& line) { said.push_back(line); });
    PadAssignments pads{};
    // Up on the stick pushed forward, button 1 on the pad's second button, button 2 on its
    // first: not openMSX's own map.
    pads[0] = pad_of({{0, {stick, here, 2}}, {4, {stick, here, 17}}, {5, {stick, here, 16}}});
    {
        const ControllerNames controllers;
        ports.apply(pads, true, controllers);
    }
    EXPECT_EQ(ports.plugged(), (std::array<std::string, 2>{"joystick1", ""}));
    EXPECT_EQ(said, (std::vector<std::string>{"pad 1 is openMSX's joystick1 in joyporta"}));
    EXPECT_EQ(openmsx_.call("plug joyporta").text, "joyporta: joystick1");
    EXPECT_EQ(openmsx_.call("set joystick1_config").text,
              "LEFT {} RIGHT {} UP -axis1 DOWN {} A button1 B button0");
    EXPECT_EQ(openmsx_.call("set joystick1_deadzone").text, "50");

    EXPECT_EQ(port_a(), released);
    // The pad's second button is index 17 and assigned to slot 4, so it pulls the A line: 0x2F.
    // With the first button added, B goes low too: 0x0F.
    button(1, true);
    EXPECT_TRUE(port_a_becomes(released & ~a_line)) << port_a();
    button(0, true);
    EXPECT_TRUE(port_a_becomes(released & ~(a_line | b_line))) << port_a();
    button(1, false);
    button(0, false);
    axis(1, -32767);
    EXPECT_TRUE(port_a_becomes(released & ~up_line)) << port_a();
    // 12000 of 32767 is about 37 percent, below the dead zone of 50, so up is let go although the
    // stick is not centred.
    axis(1, -12000); // inside the dead zone: half of the axis's side
    EXPECT_TRUE(port_a_becomes(released)) << port_a();
    button(2, true); // assigned to nothing
    axis(0, 32767);
    // The port already reads released, so polling would succeed before the events arrive. The
    // fixed wait gives a wrong press time to show.
    g_usleep(300000);
    EXPECT_EQ(port_a(), released);

    // The gamepads switched off: the port is empty again.
    {
        const ControllerNames controllers;
        ports.apply(pads, false, controllers);
    }
    EXPECT_EQ(openmsx_.call("plug joyporta").text, "joyporta: ");
}

TEST_F(RealOpenMsx, PadTwosControllerIsInPortB) {
    const int32_t here = attach(fake_pad);
    PadPorts ports([&](const std::string& tcl) { return openmsx_.call(tcl); },
                   [](const std::string&) {});
    PadAssignments pads{};
    // Pad 1 stays empty, so the first joystick of openMSX has to go to port B: the port follows
    // the pad's number, not the joystick's.
    pads[1] = pad_of({{4, {stick, here, 16}}});
    {
        const ControllerNames controllers;
        ports.apply(pads, true, controllers);
    }
    EXPECT_EQ(openmsx_.call("plug joyportb").text, "joyportb: joystick1");
    EXPECT_EQ(openmsx_.call("plug joyporta").text, "joyporta: ");
    button(0, true);
    EXPECT_TRUE(port_becomes(1, released & ~a_line)) << port(1);
    EXPECT_EQ(port_a(), released);
}

TEST_F(RealOpenMsx, AControllerOpenMsxDoesNotHaveLeavesThePortsEmptyAndIsSaidOnce) {
    // Attached here under a name openMSX's one joystick does not have, so pad 1 is known to this
    // process but finds no match in the listing.
    const int32_t here = attach("kroui test pad");
    std::vector<std::string> said;
    PadPorts ports([&](const std::string& tcl) { return openmsx_.call(tcl); },
                   [&](const std::string& line) { said.push_back(line); });
    PadAssignments pads{};
    pads[0] = pad_of({{0, {stick, here, 12}}, {4, {stick, here, 16}}});
    pads[1] = pad_of({{0, {stick, 0x7FFFFF00, 12}}, {5, {key, 0x20, 0}}});
    {
        const ControllerNames controllers;
        ports.apply(pads, true, controllers);
        ports.apply(pads, true, controllers);
    }
    // openMSX's own joystick1 stays out of port A at boot, and after a reset.
    g_usleep(300000);
    EXPECT_EQ(openmsx_.call("plug joyporta").text, "joyporta: ");
    ASSERT_TRUE(openmsx_.call("reset").ok);
    g_usleep(300000);
    EXPECT_EQ(openmsx_.call("plug joyporta").text, "joyporta: ");
    EXPECT_EQ(openmsx_.call("plug cassetteport").text, "cassetteport: cassetteplayer")
        << "the rest of openMSX's autoplug stays";
    // Two passes, three lines: pad 1's controller is not among openMSX's, pad 2's is not
    // connected, and pad 2 has a keyboard button. ASSERT, because said[0] is read next.
    ASSERT_EQ(said.size(), 3u) << ::testing::PrintToString(said);
    EXPECT_NE(said[0].find("pad 1's controller \"kroui test pad\" is not among openMSX's"),
              std::string::npos)
        << said[0];
    EXPECT_EQ(ports.plugged(), (std::array<std::string, 2>{"", ""}));
    EXPECT_EQ(openmsx_.call("plug joyporta").text, "joyporta: ");
    EXPECT_EQ(openmsx_.call("plug joyportb").text, "joyportb: ");
}

} // namespace
