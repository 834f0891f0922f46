// SPDX-License-Identifier: MIT
// kroui-msx end to end: openMSX with C-BIOS runs a cartridge this test assembles, inside the
// kroui window on a real X server. The test plays it with XTest clicks and keys and reads the
// screen, X's window tree and the host's log.
//
// The session's tests run in their order against one host process, as a player's evening does.
#include "msx_player.h"

#include <fcntl.h>
#include <linux/joystick.h>
#include <png.h>
#include <sys/stat.h>

namespace {

using namespace msx_test;

// ---- the session
// --------------------------------------------------------------------------------------

class MsxSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = fs::temp_directory_path() / ("kroui-msx-test-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "home");
        cartridge = folder / "matrix.rom";
        write_file(cartridge, msx_test::matrix_cartridge());
        // A joystick of our own for each of kroui-msx and its openMSX (fake_joystick.c), both
        // "kroui fake pad", each pipe held open here so that SDL opens it without waiting.
        for (size_t i = 0; i < fake_pads.size(); ++i) {
            const auto pipe = folder / ("js" + std::to_string(i));
            mkfifo(pipe.c_str(), 0600);
            fake_pads[i] = open(pipe.c_str(), O_RDWR | O_NONBLOCK);
        }
        screen = new XScreen;
        start();
    }
    static void TearDownTestSuite() {
        end_session(host, screen, folder);
        for (int& pipe : fake_pads)
            close(std::exchange(pipe, -1));
    }

    static std::vector<std::string> environment() {
        const std::string host_pad = (folder / "js0").string(),
                          openmsx_pad = (folder / "js1").string();
        return {"HOME=" + (folder / "home").string(),
                "SDL_AUDIODRIVER=dummy",
                "QT_QPA_PLATFORM=xcb",
                "XDG_CONFIG_HOME=" + (folder / "home" / ".config").string(),
                std::string("LD_PRELOAD=") + KROUI_FAKE_JOYSTICK,
                "SDL_JOYSTICK_DEVICE=" + host_pad + ":" + openmsx_pad,
                "KROUI_FAKE_JOYSTICK_NAME=kroui fake pad",
                "KROUI_FAKE_JOYSTICK_HOST=" + host_pad,
                "KROUI_FAKE_JOYSTICK_OPENMSX=" + openmsx_pad};
    }

    // A button of the fake pad kroui-msx sees (0) or openMSX sees (1).
    static void press_fake_button(size_t pad, int button, bool down) {
        js_event event{};
        event.type = JS_EVENT_BUTTON;
        event.number = uint8_t(button);
        event.value = down ? 1 : 0;
        ASSERT_EQ(write(fake_pads[pad], &event, sizeof event), ssize_t(sizeof event));
    }

    static void start() {
        delete host;
        host = new Program(folder / "host.log", {KROUI_MSX, "--time-log", cartridge.string()},
                           environment());
        const auto started = host->wait_for("kroui-msx: openMSX window 0x", 0, 40s);
        openmsx_window =
            started ? std::stoul(started->substr(started->find("0x")), nullptr, 16) : 0;
        const auto pid_line = host->wait_for("started (pid ", 0, 1s);
        openmsx_pid = pid_line ? std::atoi(pid_line->c_str() + pid_line->find("(pid ") + 5) : -1;
        ASSERT_TRUE(host->wait_for("kroui-msx: running", 0, 20s)) << host->log();
        // C-BIOS shows its logo before it starts the cartridge.
        settle_view();
    }

    // The last game view the host reported, once the window manager has let it be.
    static std::optional<View> settle_view() {
        std::this_thread::sleep_for(700ms);
        std::optional<View> last;
        for (const auto& line : host->lines())
            if (const auto parsed = parse_view(line))
                last = parsed;
        view = last;
        return last;
    }

    // openMSX's window: made anew on a change of scale, found again through the host's log.
    static unsigned long picture_window() {
        for (const auto& line : host->lines())
            if (line.find("kroui-msx: openMSX window 0x") != std::string::npos)
                openmsx_window = std::stoul(line.substr(line.find("0x")), nullptr, 16);
        return openmsx_window;
    }

    static std::string rgb_at_centre() {
        const Rgb rgb = screen->colour(view->window, (view->left + view->right) / 2,
                                       (view->top + view->bottom) / 2);
        return "rgb " + std::to_string(rgb[0]) + " " + std::to_string(rgb[1]) + " " +
               std::to_string(rgb[2]) + "\n";
    }
    static int colour_at_centre() {
        if (!view)
            return -1;
        return palette_index(screen->colour(view->window, (view->left + view->right) / 2,
                                            (view->top + view->bottom) / 2));
    }
    static bool wait_colour(int wanted, std::chrono::milliseconds timeout = 8s) {
        for (const auto deadline = Clock::now() + timeout; Clock::now() < deadline;
             std::this_thread::sleep_for(50ms))
            if (colour_at_centre() == wanted)
                return true;
        return false;
    }

    // The status-bar lamps sit at the bottom right of the window: PAUSE, CAPS, カナ.
    static void click_lamp(int from_right) {
        const auto main = screen->geometry(view->window);
        ASSERT_TRUE(main);
        screen->click(view->window, main->width - 8 - from_right * 52, main->height - 10);
    }

    static double machine_rate(std::chrono::milliseconds span) {
        const size_t from = host->mark();
        std::this_thread::sleep_for(span);
        std::optional<std::pair<double, double>> first, last;
        const auto lines = host->lines();
        for (size_t i = from; i < lines.size(); ++i) {
            const auto time = parse_number_after(lines[i], "machine time ");
            const auto at = parse_number_after(lines[i], " at ");
            if (!time || !at)
                continue;
            if (!first)
                first = {*time, *at};
            last = {*time, *at};
        }
        if (!first || !last || last->second <= first->second)
            return -1;
        return (last->first - first->first) / (last->second - first->second);
    }

    static inline fs::path folder, cartridge;
    static inline Program* host = nullptr;
    static inline XScreen* screen = nullptr;
    static inline std::optional<View> view;
    static inline unsigned long openmsx_window = 0;
    static inline int openmsx_pid = -1;
    static inline std::array<int, 2> fake_pads{-1, -1};
};

// The picture window sits in the game view at the largest scale that fits, centred.
void expect_docked(XScreen& screen, unsigned long window, const View& view) {
    const auto geometry = screen.geometry(window);
    ASSERT_TRUE(geometry) << "openMSX's window is gone";
    EXPECT_EQ(geometry->parent, view.window) << "not a child of the kroui window";
    EXPECT_TRUE(geometry->mapped);
    const int scale = expected_scale(view);
    EXPECT_EQ(geometry->width, 320 * scale);
    EXPECT_EQ(geometry->height, 240 * scale);
    EXPECT_EQ(geometry->x - view.left, view.right - geometry->x - geometry->width)
        << "not centred across";
    EXPECT_NEAR(geometry->y - view.top, view.bottom - geometry->y - geometry->height, 1)
        << "not centred down";
}

TEST_F(MsxSession, ThePictureIsInsideTheGameViewAndTheCapsLampFollowsTheMachine) {
    ASSERT_TRUE(screen->ok());
    ASSERT_TRUE(view) << host->log();
    ASSERT_NE(openmsx_window, 0u) << host->log();
    expect_docked(*screen, openmsx_window, *view);
    EXPECT_TRUE(wait_colour(msx_test::idle_colour, 15s)) << rgb_at_centre() << host->log();
    EXPECT_NE(screen->focus(), openmsx_window) << "openMSX took the keyboard focus";

    // The status bar's Caps presses the machine's CAPS key; the program lights its lamp.
    const size_t from = host->mark();
    click_lamp(1);
    EXPECT_TRUE(host->wait_for("kroui-msx: lamp caps on", from)) << host->log();
    EXPECT_TRUE(wait_colour(msx_test::caps_idle_colour)) << rgb_at_centre();
    EXPECT_NE(screen->focus(), openmsx_window);
}

// Each PC key, held, presses its MSX key: the program shows the row in the border and the bit
// in the middle.
TEST_F(MsxSession, TypedKeysPressTheirPlaceInTheMsxKeyboardMatrix) {
    struct Case {
        const char* name;
        unsigned keycode; // jp106
        int row, bit;
    };
    const Case cases[] = {
        {"1", 10, 0, 1},
        {"0", 19, 0, 0},
        {"-", 20, 1, 2},
        {"¥", 132, 1, 4},
        {"@", 34, 1, 5},
        {":", 48, 2, 0},
        {"/", 61, 2, 4},
        {"ろ", 97, 2, 5},
        {"A", 38, 2, 6},
        {"Z", 52, 5, 7},
        {"Shift", 50, 6, 0},
        {"Ctrl", 37, 6, 1},
        {"無変換 (GRAPH)", 102, 6, 2},
        {"F1", 67, 6, 5},
        {"F5", 71, 7, 1},
        {"Esc", 9, 7, 2},
        {"End (STOP)", 115, 7, 4},
        {"BackSpace", 22, 7, 5},
        {"F6 (SELECT)", 72, 7, 6},
        {"Return", 36, 7, 7},
        {"Space", 65, 8, 0},
        {"Home", 110, 8, 1},
        {"Insert", 118, 8, 2},
        {"Delete", 119, 8, 3},
        {"Left", 113, 8, 4},
        {"Up", 111, 8, 5},
        {"Down", 116, 8, 6},
        {"Right", 114, 8, 7},
        {"keypad *", 63, 9, 0},
        {"keypad 1", 87, 9, 4},
        {"keypad 5", 84, 10, 0},
        {"keypad -", 82, 10, 5},
    };
    ASSERT_TRUE(wait_colour(msx_test::caps_idle_colour));
    screen->press({key_num_lock}); // the keypad's digits, not its cursor keys
    const int border_x = view->left + 16, middle_y = (view->top + view->bottom) / 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen->hold(c.keycode, true);
        bool seen = false;
        for (int i = 0; i < 60 && !seen; ++i, std::this_thread::sleep_for(30ms))
            seen = palette_index(screen->colour(view->window, border_x, middle_y)) == c.row + 2 &&
                   colour_at_centre() == c.bit + 2;
        screen->hold(c.keycode, false);
        EXPECT_TRUE(seen) << "border "
                          << palette_index(screen->colour(view->window, border_x, middle_y))
                          << ", middle " << colour_at_centre();
        EXPECT_TRUE(wait_colour(msx_test::caps_idle_colour)) << "the key stayed down";
    }
    screen->press({key_num_lock});
    // カタカナ/ひらがな is the machine's カナ: the program lights its lamp.
    const size_t from = host->mark();
    screen->press({key_katakana});
    EXPECT_TRUE(host->wait_for("kroui-msx: lamp kana on", from)) << host->log();
    screen->press({key_katakana});
    EXPECT_TRUE(host->wait_for("kroui-msx: lamp kana off", from)) << host->log();
}

TEST_F(MsxSession, EveryWindowSizeAndFullScreenShowThePictureInTheGameView) {
    struct Mode {
        const char* name;
        std::initializer_list<int> downs; // in 画面モード; none: Alt+Enter
        int view_width;                   // 0: the whole screen
    };
    const Mode modes[] = {
        {"x1.25", {1, 1}, 800},       {"x1.6", {1, 2}, 1024},
        {"full screen", {}, 0},       {"standard after full screen", {}, 640},
        {"x1.6 again", {1, 2}, 1024}, {"standard", {1, 0}, 640},
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.name);
        // Keys reach the kroui window also while the pointer rests on the picture.
        screen->move_pointer(view->window, (view->left + view->right) / 2,
                             (view->top + view->bottom) / 2);
        if (mode.downs.size() == 0)
            screen->press({key_alt, key_enter});
        else
            screen->menu(0, mode.downs);
        std::this_thread::sleep_for(1500ms);
        ASSERT_TRUE(settle_view()) << host->log();
        EXPECT_EQ(view->width(), mode.view_width ? mode.view_width : screen->width())
            << host->log();
        // The window may come anew (a new scale): wait until it sits where it belongs.
        bool docked = false;
        for (int i = 0; i < 100 && !docked; ++i, std::this_thread::sleep_for(100ms)) {
            const auto geometry = screen->geometry(picture_window());
            docked = geometry && geometry->parent == view->window && geometry->mapped &&
                     geometry->width == 320 * expected_scale(*view);
        }
        expect_docked(*screen, picture_window(), *view);
        EXPECT_TRUE(wait_colour(msx_test::caps_idle_colour)) << rgb_at_centre() << host->log();
        EXPECT_NE(screen->focus(), picture_window()) << "openMSX took the keyboard focus";
    }
}

TEST_F(MsxSession, TheKanaLampFollowsTheMachine) {
    for (const char* state : {"on", "off"}) {
        const size_t from = host->mark();
        click_lamp(0);
        EXPECT_TRUE(host->wait_for(std::string("kroui-msx: lamp kana ") + state, from))
            << host->log();
    }
}

TEST_F(MsxSession, PauseStopsTheMachinesTime) {
    size_t from = host->mark();
    screen->press({key_alt, key_p});
    ASSERT_TRUE(host->wait_for("kroui-msx: paused", from)) << host->log();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(machine_rate(1200ms), 0.0);
    from = host->mark();
    screen->press({key_alt, key_p});
    ASSERT_TRUE(host->wait_for("kroui-msx: running", from)) << host->log();
    std::this_thread::sleep_for(300ms);
    EXPECT_GT(machine_rate(1200ms), 0.5);
}

TEST_F(MsxSession, DoubleSpeedDoublesTheMachinesTime) {
    const double normal = machine_rate(2s);
    screen->menu(1, {1, 2}); // 設定 > ゲームスピード > x2
    std::this_thread::sleep_for(500ms);
    const double doubled = machine_rate(2s);
    screen->menu(1, {1, 1}); // back to x1
    EXPECT_GT(normal, 0.8);
    EXPECT_GT(doubled / normal, 1.6) << normal << " then " << doubled;
}

TEST_F(MsxSession, QuickLoadBringsBackTheSavedMachine) {
    ASSERT_TRUE(wait_colour(msx_test::caps_idle_colour));
    size_t from = host->mark();
    screen->menu(2, {0}); // クイックセーブ > slot 1
    ASSERT_TRUE(host->wait_for("kroui-msx: saved slot 0", from)) << host->log();

    from = host->mark();
    click_lamp(1);
    ASSERT_TRUE(host->wait_for("kroui-msx: lamp caps off", from)) << host->log();
    ASSERT_TRUE(wait_colour(msx_test::idle_colour));

    from = host->mark();
    screen->menu(3, {0}); // クイックロード > slot 1
    ASSERT_TRUE(host->wait_for("kroui-msx: loaded slot 0", from)) << host->log();
    EXPECT_TRUE(wait_colour(msx_test::caps_idle_colour)) << rgb_at_centre();
    EXPECT_TRUE(host->wait_for("kroui-msx: lamp caps on", from)) << host->log();
}

Rgb png_centre(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {-1, -1, -1};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {-1, -1, -1};
    const size_t at = (size_t(image.height / 2) * image.width + image.width / 2) * 3;
    return {pixels[at], pixels[at + 1], pixels[at + 2]};
}

TEST_F(MsxSession, TheCaptureHotkeyWritesTheMachinesPicture) {
    // Ctrl of Ctrl+F12 is the machine's CTRL too: the picture shows it held (bit 1).
    ASSERT_TRUE(wait_colour(msx_test::caps_idle_colour));
    const size_t from = host->mark();
    screen->hold(key_ctrl, true);
    const bool ctrl_shown = wait_colour(1 + 2);
    screen->press({key_f12});
    screen->hold(key_ctrl, false);
    ASSERT_TRUE(ctrl_shown) << rgb_at_centre();
    const auto line = host->wait_for("still image saved to ", from);
    ASSERT_TRUE(line) << host->log();
    const fs::path image = line->substr(line->find(" to ") + 4);
    EXPECT_EQ(palette_index(png_centre(image)), 1 + 2);
    EXPECT_TRUE(wait_colour(msx_test::caps_idle_colour)) << "CTRL stayed down";
}

TEST_F(MsxSession, TheMovieHotkeyRecordsAnAviUntilItIsPressedAgain) {
    size_t from = host->mark();
    screen->press({key_ctrl, key_f11}); // the host's default, Ctrl+F11, 640x480
    const auto line = host->wait_for("kroui-msx: movie to ", from);
    ASSERT_TRUE(line) << host->log();
    const fs::path movie = line->substr(line->find(" to ") + 4);
    std::this_thread::sleep_for(1s);
    from = host->mark();
    screen->press({key_ctrl, key_f11});
    ASSERT_TRUE(host->wait_for("kroui-msx: movie stopped", from)) << host->log();
    std::ifstream file(movie, std::ios::binary);
    char header[12] = {};
    file.read(header, sizeof header);
    EXPECT_EQ(std::string(header, 4), "RIFF");
    EXPECT_EQ(std::string(header + 8, 4), "AVI ");
    EXPECT_GT(fs::file_size(movie), 10000u);
}

TEST_F(MsxSession, ResetStartsTheMachineAgain) {
    ASSERT_TRUE(wait_colour(msx_test::caps_idle_colour));
    const size_t from = host->mark();
    screen->press({key_alt, key_r});
    std::this_thread::sleep_for(500ms);
    screen->press({key_enter}); // はい
    ASSERT_TRUE(host->wait_for("kroui-msx: reset", from)) << host->log();
    // C-BIOS starts the cartridge again, whose lamps start off.
    EXPECT_TRUE(wait_colour(msx_test::idle_colour, 15s)) << rgb_at_centre();
    EXPECT_TRUE(host->wait_for("kroui-msx: lamp caps off", from)) << host->log();
}

// The gamepad page applied: pad 1's controller goes into joystick port A as openMSX's joystick;
// a key given to pad 2, which no MSX port can take, is said in the log.
TEST_F(MsxSession, TheGamepadPagePlugsPad1sControllerAndSaysPad2sKeyPressesNothing) {
    const size_t from = host->mark();
    screen->press({key_alt, key_s}); // 設定
    unsigned long dialog = 0;
    for (int i = 0; i < 100 && dialog == 0; ++i, std::this_thread::sleep_for(50ms))
        if (const unsigned long focus = screen->focus(); focus > 1 && focus != view->window)
            dialog = focus;
    ASSERT_NE(dialog, 0u) << "no settings dialog";
    std::this_thread::sleep_for(300ms);
    const auto geometry = screen->geometry(dialog);
    ASSERT_TRUE(geometry);
    const double scale = geometry->width / 484.0; // the dialog's design width
    const auto click = [&](int x, int y) {
        screen->click(dialog, int(x * scale + 0.5), int(y * scale + 0.5));
    };
    for (int page = 0; page < 4; ++page) // to ゲームパッド設定
        screen->press({key_ctrl, key_tab});
    click(40, 83);   // ゲームパッドを使用します。
    click(140, 272); // pad 1's up button, then the fake pad's button 2, polled by the dialog
    press_fake_button(0, 2, true);
    std::this_thread::sleep_for(400ms);
    press_fake_button(0, 2, false);
    std::this_thread::sleep_for(200ms);
    click(180, 198); // ゲームパッド2
    click(140, 272); // its up button, then the key it gets
    screen->press({key_w});
    click(272, 440); // OK
    EXPECT_TRUE(host->wait_for("kroui-msx: pad 2's keyboard buttons press nothing", from))
        << host->log();
    ASSERT_TRUE(host->wait_for("kroui-msx: pad 1 is openMSX's joystick1 in joyporta", from))
        << host->log();
    EXPECT_NE(screen->focus(), picture_window()) << "openMSX took the keyboard focus";

    // The same controller as openMSX sees it: its button 2 is up on MSX joystick port A, read by
    // the program through the unfocused window's SDL.
    int resting = -1;
    for (int i = 0; i < 100 && resting < 0; ++i, std::this_thread::sleep_for(50ms))
        if (const int colour = colour_at_centre();
            colour == msx_test::idle_colour || colour == msx_test::caps_idle_colour)
            resting = colour;
    ASSERT_GE(resting, 0) << rgb_at_centre();
    press_fake_button(1, 2, true);
    EXPECT_TRUE(wait_colour(2)) << "up (bit 0) not held: " << rgb_at_centre();
    press_fake_button(1, 2, false);
    EXPECT_TRUE(wait_colour(resting)) << rgb_at_centre();
    EXPECT_NE(screen->focus(), dialog) << "the dialog stayed open";
}

TEST_F(MsxSession, QuitEndsOpenMsxAndTheStampShowsInTheNextRun) {
    const size_t from = host->mark();
    screen->press({key_alt, key_e});
    std::this_thread::sleep_for(500ms);
    screen->press({key_enter}); // はい
    EXPECT_EQ(host->wait_exit(15s), 0) << host->log();
    EXPECT_TRUE(host->wait_for("kroui-msx: ended cleanly", from, 1s)) << host->log();
    ASSERT_GT(openmsx_pid, 0);
    EXPECT_NE(kill(openmsx_pid, 0), 0) << "openMSX is still running";

    start();
    EXPECT_TRUE(host->wait_for("kroui-msx: quick save 0 from ")) << host->log();
    const int previous = openmsx_pid;
    host->signal(SIGTERM);
    EXPECT_EQ(host->wait_exit(15s), 0) << host->log();
    EXPECT_NE(kill(previous, 0), 0) << "openMSX is still running";
}

// ---- what a player can get wrong
// ------------------------------------------------------------------------

TEST(MsxErrors, EachEndsWithAClearMessageAndStatusOne) {
    const fs::path folder =
        fs::temp_directory_path() / ("kroui-msx-errors-" + std::to_string(getpid()));
    fs::create_directories(folder / "home");
    fs::create_directories(folder / "empty-path");
    write_file(folder / "matrix.rom", msx_test::matrix_cartridge());
    write_file(folder / "empty.rom", {});
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string path;
        const char* message;
        const char* also = ""; // on the same line
    };
    const std::string rom = (folder / "matrix.rom").string();
    const char* path = std::getenv("PATH");
    const Case cases[] = {
        {"openMSX not installed",
         {rom},
         (folder / "empty-path").string(),
         "openMSX is not installed"},
        {"unknown machine",
         {"--machine", "No_Such_Machine", rom},
         path,
         "openMSX ended with status 1 (Fatal error:",
         "No_Such_Machine"},
        {"a ROM openMSX refuses",
         {(folder / "empty.rom").string()},
         path,
         "openMSX refused the cartridge"},
        {"no such file", {(folder / "missing.rom").string()}, path, "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args{KROUI_MSX};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Program program(folder / "host.log", args,
                        {"HOME=" + (folder / "home").string(), "SDL_AUDIODRIVER=dummy",
                         "QT_QPA_PLATFORM=xcb", "PATH=" + c.path});
        EXPECT_EQ(program.wait_exit(40s), 1) << program.log();
        const auto line = program.wait_for(c.message, 0, 1s);
        ASSERT_TRUE(line) << program.log();
        EXPECT_NE(line->find(c.also), std::string::npos) << *line;
    }

    // openMSX dying under a running game closes the window with status 1.
    Program program(
        folder / "host.log", {KROUI_MSX, rom},
        {"HOME=" + (folder / "home").string(), "SDL_AUDIODRIVER=dummy", "QT_QPA_PLATFORM=xcb"});
    const auto started = program.wait_for("started (pid ", 0, 40s);
    ASSERT_TRUE(started) << program.log();
    ASSERT_TRUE(program.wait_for("kroui-msx: running", 0, 40s)) << program.log();
    kill(std::atoi(started->c_str() + started->find("(pid ") + 5), SIGKILL);
    EXPECT_EQ(program.wait_exit(15s), 1) << program.log();
    EXPECT_TRUE(program.wait_for("openMSX was ended by signal", 0, 1s)) << program.log();
    fs::remove_all(folder);
}

} // namespace
