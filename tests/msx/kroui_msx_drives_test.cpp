// SPDX-License-Identifier: MIT
// kroui-msx on a machine with two disk drives: C-BIOS with an openMSX extension the test writes
// into a private openMSX folder (a WD2793 disk interface whose ROM is a Z80 program assembled
// here) and two blank disk images. The player uses the real window on X; the window is read
// over AT-SPI as a screen reader reads it (read_window.py), openMSX's state from what openMSX
// itself reports in the host's log (its media updates, the settings --report-settings reads
// back). Then the commands every machine has: frame skip, sound settings, erasing the saves.
//
// The session's tests run in their order against one host process.
#include "msx_player.h"

#include <map>
#include <sstream>

namespace {

using namespace msx_test;

constexpr const char* extension = "kroui_test_fdc";
constexpr const char* no_disk = "ディスクなし";
constexpr const char* lit = "読み込み中";
constexpr const char* dark = "消灯";
constexpr unsigned key_space = 65;

std::string extension_xml() {
    return R"(<?xml version="1.0"?>
<!DOCTYPE msxconfig SYSTEM "msxconfig2.dtd">
<msxconfig>
  <info>
    <name>kroui test disk interface</name>
    <manufacturer>kroui</manufacturer>
    <code>TEST</code>
    <release_year>2026</release_year>
    <description>Two drives; its ROM runs drive A's motor while SPACE is held.</description>
    <type>external disk drive</type>
  </info>
  <devices>
    <primary slot="any">
      <WD2793 id="kroui test disk interface">
        <connectionstyle>Philips</connectionstyle>
        <mem base="0x0000" size="0x10000"/>
        <rom><filename>kroui_test_fdc.rom</filename></rom>
        <drives>2</drives>
      </WD2793>
    </primary>
  </devices>
</msxconfig>
)";
}

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// ---- the window as a screen reader has it ------------------------------------------------------

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    int centre_x() const { return x + width / 2; }
    int centre_y() const { return y + height / 2; }
};

Box parse_box(const std::string& text) {
    Box box;
    std::istringstream(text) >> box.x >> box.y >> box.width >> box.height;
    return box;
}

struct DriveList {
    std::string selected;
    std::vector<std::string> items;
    Box box;
};

struct Control {
    std::string window, role, name;
    bool checked = false;
    Box box;
};

struct Reading {
    std::map<std::string, std::string> lamps; // lamp name -> 消灯, 読み込み中, ...
    std::vector<std::string> labels;
    std::map<std::string, DriveList> lists; // by description: ドライブA ディスク
    std::map<std::string, Box> open_items;  // entries of an open drive list
    std::vector<std::vector<std::string>> menus;
    std::vector<Control> controls; // of the dialogs on the screen
    std::string said;              // the reader's whole output, for messages

    // The first control of that name and role; an empty one matches any.
    const Control* control(const std::string& name, const std::string& role = "") const {
        for (const auto& c : controls)
            if ((name.empty() || c.name == name) && (role.empty() || c.role == role))
                return &c;
        return nullptr;
    }
    std::string lamp(char drive) const {
        const auto found = lamps.find(std::string("ドライブ") + drive + " アクセスランプ");
        return found == lamps.end() ? "" : found->second;
    }
    const DriveList* list(char drive) const {
        const auto found = lists.find(std::string("ドライブ") + drive + " ディスク");
        return found == lists.end() ? nullptr : &found->second;
    }
};

Reading read_window() {
    Reading reading;
    FILE* pipe = popen("/usr/bin/python3 " READ_WINDOW " 20 2>&1", "r");
    if (pipe == nullptr)
        return reading;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        reading.said += buffer;
    pclose(pipe);
    std::istringstream lines(reading.said);
    for (std::string line; std::getline(lines, line);) {
        const auto f = split(line, '\t');
        if (f.size() == 5 && f[0] == "list")
            reading.lists[f[1]] = {f[2], split(f[3], '|'), parse_box(f[4])};
        else if (f.size() == 3 && f[0] == "lamp")
            reading.lamps[f[1]] = f[2];
        else if (f.size() == 2 && f[0] == "label")
            reading.labels.push_back(f[1]);
        else if (f.size() == 3 && f[0] == "item")
            reading.open_items[f[1]] = parse_box(f[2]);
        else if (f.size() == 2 && f[0] == "menu")
            reading.menus.push_back(split(f[1], '|'));
        else if (f.size() == 6 && f[0] == "control")
            reading.controls.push_back({f[1], f[2], f[3], f[4] == "1", parse_box(f[5])});
    }
    return reading;
}

// Reads the window until `wanted` holds for it; the last reading either way.
template <typename Wanted>
Reading wait_reading(Wanted wanted, std::chrono::milliseconds timeout = 10s) {
    Reading reading;
    for (const auto deadline = Clock::now() + timeout;;) {
        reading = read_window();
        if (wanted(reading) || Clock::now() > deadline)
            return reading;
        std::this_thread::sleep_for(100ms);
    }
}

// ---- the session -----------------------------------------------------------------------------

std::vector<std::string> test_environment(const fs::path& home) {
    return {"HOME=" + home.string(), "SDL_AUDIODRIVER=dummy", "QT_QPA_PLATFORM=xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "XDG_CONFIG_HOME=" + (home / ".config").string()};
}

class DriveMachine : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = fs::temp_directory_path() / ("kroui-msx-drives-" + std::to_string(getpid()));
        fs::remove_all(folder);
        const fs::path extensions = folder / "home" / ".openMSX" / "share" / "extensions";
        fs::create_directories(extensions);
        std::ofstream(extensions / (std::string(extension) + ".xml")) << extension_xml();
        write_file(extensions / (std::string(extension) + ".rom"), drive_rom());
        for (const char* name : {"first", "second"}) {
            disks.push_back(folder / (std::string(name) + ".dsk"));
            write_file(disks.back(), std::vector<uint8_t>(737280, 0)); // 720 KB, blank
        }
        cartridge = folder / "matrix.rom";
        write_file(cartridge, matrix_cartridge());
        screen = new XScreen;
        host = new Program(folder / "host.log",
                           {KROUI_MSX, "--report-settings", "--extension", extension,
                            disks[0].string(), disks[1].string(), cartridge.string()},
                           test_environment(folder / "home"));
        ASSERT_TRUE(host->wait_for("kroui-msx: running", 0, 40s)) << host->log();
        // The window reads as complete, and the window manager has activated it.
        wait_reading([](const Reading& r) { return r.list('B'); });
        std::this_thread::sleep_for(1s);
    }
    static void TearDownTestSuite() { end_session(host, screen, folder); }

    // openMSX's own word on a drive: its media update, from line `from` on.
    static bool drive_holds(char drive, const std::string& what, size_t from) {
        const std::string drive_name = drive == 'A' ? "diska" : "diskb";
        return bool(host->wait_for("kroui-msx: " + drive_name + " holds " + what, from, 5s));
    }

    // The player opens a drive's list and clicks the entry at `position`.
    static void choose(char drive, int position) {
        const Reading reading = wait_reading([&](const Reading& r) { return r.list(drive); });
        ASSERT_TRUE(reading.list(drive)) << reading.said;
        const Box box = reading.list(drive)->box;
        screen->click(screen->root(), box.centre_x(), box.centre_y());
        const Reading open =
            wait_reading([&](const Reading& r) { return r.open_items.count(item(position)) != 0; });
        ASSERT_EQ(open.open_items.count(item(position)), 1u) << open.said;
        const Box entry = open.open_items.at(item(position));
        screen->click(screen->root(), entry.centre_x(), entry.centre_y());
    }

    static std::string item(int position) {
        return position == 0 ? no_disk : disks[size_t(position - 1)].stem().string();
    }
    static std::string holds(int position) {
        return position == 0 ? "nothing" : disks[size_t(position - 1)].string();
    }

    // Settings dialog: open it, show a page, click controls by name, close it with OK.
    static Reading open_settings(const std::string& page) {
        Reading reading;
        for (int attempt = 0; attempt < 3 && !reading.control("OK"); ++attempt) {
            if (attempt > 0)
                screen->press({key_escape}); // a menu left open by a press the window missed
            screen->menu(1, {2});            // 設定 > 環境設定
            reading = wait_reading([](const Reading& r) { return r.control("OK"); }, 5s);
        }
        // A tab outside its row's view comes into it by scrolling the row.
        for (int i = 0; i < 8 && reading.control(page, "page tab"); ++i) {
            const Control* tab = reading.control(page, "page tab");
            const Control* row = reading.control("", "page tab list");
            const Control* left = reading.control("左へスクロール");
            const Control* right = reading.control("右へスクロール");
            const Control* scroll = nullptr;
            if (row && tab->box.x < row->box.x)
                scroll = left;
            else if (left && tab->box.x + tab->box.width > left->box.x)
                scroll = right;
            if (scroll == nullptr) {
                screen->click(screen->root(), tab->box.centre_x(), tab->box.centre_y());
                std::this_thread::sleep_for(300ms);
                return read_window();
            }
            screen->click(screen->root(), scroll->box.centre_x(), scroll->box.centre_y());
            std::this_thread::sleep_for(300ms);
            reading = read_window();
        }
        return reading;
    }
    static void click_control(const Reading& reading, const std::string& name) {
        const Control* control = reading.control(name);
        ASSERT_TRUE(control) << name << "\n" << reading.said;
        screen->click(screen->root(), control->box.centre_x(), control->box.centre_y());
    }

    static inline fs::path folder, cartridge;
    static inline std::vector<fs::path> disks;
    static inline Program* host = nullptr;
    static inline XScreen* screen = nullptr;
};

TEST_F(DriveMachine, BothListsOfferTheImagesTheFirstInDriveAAndTheSecondInB) {
    const std::vector<std::string> items{no_disk, "first", "second"};
    const Reading reading = wait_reading([](const Reading& r) { return r.list('B'); });
    EXPECT_NE(std::find(reading.labels.begin(), reading.labels.end(), "ドライブA"),
              reading.labels.end())
        << reading.said;
    EXPECT_NE(std::find(reading.labels.begin(), reading.labels.end(), "ドライブB"),
              reading.labels.end())
        << reading.said;
    for (const char drive : {'A', 'B'}) {
        SCOPED_TRACE(drive);
        ASSERT_TRUE(reading.list(drive)) << reading.said;
        EXPECT_EQ(reading.list(drive)->items, items);
    }
    EXPECT_EQ(reading.list('A')->selected, "first");
    EXPECT_EQ(reading.list('B')->selected, "second");
    EXPECT_TRUE(drive_holds('A', disks[0].string(), 0)) << host->log();
    EXPECT_TRUE(drive_holds('B', disks[1].string(), 0)) << host->log();
    // The extension holds slot A: the cartridge went into a free slot, the drives stayed.
    EXPECT_TRUE(host->wait_for("kroui-msx: cart holds " + cartridge.string(), 0, 1s))
        << host->log();
}

// Before the player chooses, the one lamp stands for drive A, which the machine starts from
// (although the start-up put a disk into B after A's).
TEST_F(DriveMachine, BeforeAnyChoiceTheLampIsDriveAs) {
    screen->hold(key_space, true);
    const Reading on =
        wait_reading([](const Reading& r) { return r.lamp('A') == lit || r.lamp('B') == lit; });
    screen->hold(key_space, false);
    EXPECT_EQ(on.lamp('A'), lit) << on.said << host->log();
    EXPECT_EQ(on.lamp('B'), dark) << on.said;
    const Reading off = wait_reading([](const Reading& r) { return r.lamp('A') == dark; }, 15s);
    EXPECT_EQ(off.lamp('A'), dark) << off.said;
}

TEST_F(DriveMachine, ChoosingInAListInsertsTheImageAndTheEmptyEntryEjects) {
    struct Case {
        const char* what;
        char drive;
        int position; // 0 the empty entry, then the images
    };
    const Case cases[] = {
        {"the first image into B", 'B', 1},          {"A emptied", 'A', 0},
        {"the second image into A", 'A', 2},         {"B emptied", 'B', 0},
        {"the second image into B as well", 'B', 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t from = host->mark();
        choose(c.drive, c.position);
        EXPECT_TRUE(drive_holds(c.drive, holds(c.position), from)) << host->log();
        const Reading reading = wait_reading([&](const Reading& r) {
            return r.list(c.drive) && r.list(c.drive)->selected == item(c.position);
        });
        ASSERT_TRUE(reading.list(c.drive)) << reading.said;
        EXPECT_EQ(reading.list(c.drive)->selected, item(c.position));
    }
}

// openMSX has one drive lamp; the window shows it on the drive the player chose last.
TEST_F(DriveMachine, TheLampLightsOnTheDriveChosenLast) {
    struct Case {
        char drive;
        int position;
    };
    for (const Case& c : {Case{'B', 1}, Case{'A', 1}, Case{'B', 2}}) {
        SCOPED_TRACE(c.drive);
        const char other = c.drive == 'A' ? 'B' : 'A';
        choose(c.drive, c.position);
        screen->hold(key_space, true); // the ROM runs the motor while SPACE is held
        const Reading on = wait_reading(
            [&](const Reading& r) { return r.lamp(c.drive) == lit && r.lamp(other) == dark; });
        screen->hold(key_space, false);
        EXPECT_EQ(on.lamp(c.drive), lit) << on.said << host->log();
        EXPECT_EQ(on.lamp(other), dark) << on.said;
        const Reading off = wait_reading(
            [&](const Reading& r) { return r.lamp(c.drive) == dark && r.lamp(other) == dark; },
            15s);
        EXPECT_EQ(off.lamp(c.drive), dark) << off.said;
    }
}

// "リセット時にフロッピーディスクの選択を初期設定に戻します。": on, a reset puts the images the
// machine started with back in their drives; off, the player's choice stays.
TEST_F(DriveMachine, ResetReturnsTheStartingDisksOnlyWhenTheSettingSaysSo) {
    const std::string setting = "リセット時にフロッピーディスクの選択を初期設定に戻します。";
    struct Case {
        bool reset_selection;
        int a_after, b_after; // list positions after the reset
    };
    for (const Case& c : {Case{false, 0, 1}, Case{true, 1, 2}}) {
        SCOPED_TRACE(c.reset_selection ? "on" : "off");
        choose('A', 0);
        choose('B', 1);
        Reading dialog = open_settings("システム設定");
        ASSERT_TRUE(dialog.control(setting)) << dialog.said;
        if (dialog.control(setting)->checked != c.reset_selection)
            click_control(dialog, setting);
        click_control(dialog, "OK");
        std::this_thread::sleep_for(500ms);

        const size_t from = host->mark();
        screen->press({key_alt, key_r});
        std::this_thread::sleep_for(500ms);
        screen->press({key_enter}); // はい
        ASSERT_TRUE(host->wait_for("kroui-msx: reset", from)) << host->log();
        if (c.reset_selection) {
            EXPECT_TRUE(drive_holds('A', holds(c.a_after), from)) << host->log();
            EXPECT_TRUE(drive_holds('B', holds(c.b_after), from)) << host->log();
        } else {
            std::this_thread::sleep_for(1s);
            EXPECT_FALSE(host->wait_for(" holds ", from, 0s)) << host->log();
        }
        const Reading reading = wait_reading([&](const Reading& r) {
            return r.list('A') && r.list('B') && r.list('A')->selected == item(c.a_after) &&
                   r.list('B')->selected == item(c.b_after);
        });
        ASSERT_TRUE(reading.list('A') && reading.list('B')) << reading.said;
        EXPECT_EQ(reading.list('A')->selected, item(c.a_after));
        EXPECT_EQ(reading.list('B')->selected, item(c.b_after));
    }
}

// ---- the commands of every machine, read back from openMSX -----------------------------------

// `setting = value` lines of --report-settings from line `from` on, each found.
void expect_reported(const Program& program, std::initializer_list<std::string> settings,
                     size_t from) {
    for (const auto& setting : settings)
        EXPECT_TRUE(program.wait_for("kroui-msx: openMSX has " + setting, from, 5s))
            << setting << "\n"
            << program.log();
}

TEST_F(DriveMachine, EachRefreshFrequencySetsOpenMsxsFrameSkips) {
    struct Case {
        const char* mark;
        int downs; // in 設定 > 画面描き換え頻度
        const char *min, *max;
    };
    const Case cases[] = {
        {"低", 1, "3", "3"}, {"中", 2, "1", "1"}, {"高", 3, "0", "0"}, {"自動", 0, "0", "3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        const size_t from = host->mark();
        screen->menu(1, {0, c.downs});
        expect_reported(
            *host, {std::string("minframeskip = ") + c.min, std::string("maxframeskip = ") + c.max},
            from);
    }
}

// The dialog shows no quality buttons; its sound page's reset button chooses high quality and
// both sources again.
TEST_F(DriveMachine, TheSoundPageSetsOpenMsxsSound) {
    struct Case {
        const char* control; // on サウンド設定
        std::initializer_list<std::string> reported;
    };
    const Case cases[] = {
        {"BEEP", {"PSG_volume = 0", "keyclick_volume = 0"}},
        {"FM音源", {"C-BIOS MSX-MUSIC_volume = 0"}},
        {"初期状態に戻す", {"mute = false", "frequency = 48000", "resampler = hq"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const Reading dialog = open_settings("サウンド設定");
        const size_t from = host->mark();
        click_control(dialog, c.control);
        click_control(dialog, "OK");
        expect_reported(*host, c.reported, from);
        if (c.reported.begin()->starts_with("mute")) {
            // Both sources are on again, each with the volume it had.
            for (const std::string volume :
                 {"PSG_volume = ", "keyclick_volume = ", "C-BIOS MSX-MUSIC_volume = "}) {
                const std::string said = "kroui-msx: openMSX has " + volume;
                const auto line = host->wait_for(said, from, 5s);
                ASSERT_TRUE(line) << volume << host->log();
                EXPECT_GT(std::atoi(line->c_str() + line->find(said) + said.size()), 0) << *line;
            }
        }
    }
}

TEST_F(DriveMachine, EraseDeletesTheSavesAndEmptiesBothSlotMenus) {
    const std::string empty = "[----/--/-- --:--:--]";
    const fs::path states = folder / "home" / ".openMSX" / "savestates";
    for (int slot : {0, 2}) {
        const size_t from = host->mark();
        screen->menu(2, {slot}); // クイックセーブ > slot
        ASSERT_TRUE(host->wait_for("kroui-msx: saved slot " + std::to_string(slot), from))
            << host->log();
    }
    const auto stamped = [&](const Reading& r) {
        return r.menus.size() == 2 &&
               std::all_of(r.menus.begin(), r.menus.end(), [&](const auto& slots) {
                   return slots.size() == 10 && slots[0].find(empty) == std::string::npos &&
                          slots[2].find(empty) == std::string::npos;
               });
    };
    const Reading saved = wait_reading(stamped);
    EXPECT_TRUE(stamped(saved)) << saved.said;
    for (const char* name : {"kroui_matrix_0.oms", "kroui_matrix_2.oms"})
        EXPECT_TRUE(fs::exists(states / name)) << name;

    Reading dialog = open_settings("その他設定");
    const size_t from = host->mark();
    click_control(dialog, "クイックセーブの初期化");
    const Reading question = wait_reading([](const Reading& r) { return r.control("はい(Y)"); });
    click_control(question, "はい(Y)");
    EXPECT_TRUE(host->wait_for("kroui-msx: all quick saves of this game erased", from))
        << host->log();
    click_control(dialog, "OK");

    for (const char* name : {"kroui_matrix_0.oms", "kroui_matrix_2.oms"})
        EXPECT_FALSE(fs::exists(states / name)) << name;
    const auto all_empty = [&](const Reading& r) {
        return r.menus.size() == 2 &&
               std::all_of(r.menus.begin(), r.menus.end(), [&](const auto& slots) {
                   return slots.size() == 10 &&
                          std::all_of(slots.begin(), slots.end(), [&](const std::string& slot) {
                              return slot.find(empty) != std::string::npos;
                          });
               });
    };
    const Reading erased = wait_reading(all_empty);
    EXPECT_TRUE(all_empty(erased)) << erased.said;
}

// ---- C-BIOS alone, and extensions a player can get wrong ---------------------------------------

TEST(NoDriveMachine, CBiosAloneSaysItHasNoDrive) {
    const fs::path folder =
        fs::temp_directory_path() / ("kroui-msx-no-drive-" + std::to_string(getpid()));
    fs::create_directories(folder / "home");
    write_file(folder / "first.dsk", std::vector<uint8_t>(737280, 0));
    Program program(folder / "host.log",
                    {KROUI_MSX, "--seconds", "30", (folder / "first.dsk").string()},
                    test_environment(folder / "home"));
    ASSERT_TRUE(program.wait_for("kroui-msx: running", 0, 40s)) << program.log();
    EXPECT_TRUE(program.wait_for("has no disk drive", 0, 1s)) << program.log();
    const Reading reading = wait_reading([](const Reading& r) { return r.labels.size() == 2; });
    EXPECT_EQ(reading.labels, (std::vector<std::string>{"ドライブなし", "ドライブなし"}))
        << reading.said;
    program.signal(SIGTERM);
    EXPECT_EQ(program.wait_exit(15s), 0) << program.log();

    struct Case {
        const char* what;
        std::string name;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"an extension openMSX does not have", "No_Such_Extension", 1,
         "extension: extensions/No_Such_Extension.xml not found"},
        {"a path", "../../machines/C-BIOS_MSX1", 2, "not an extension name"},
        {"an option", "-machine", 2, "not an extension name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Program wrong(folder / "wrong.log", {KROUI_MSX, "--extension", c.name},
                      test_environment(folder / "home"));
        EXPECT_EQ(wrong.wait_exit(40s), c.status) << wrong.log();
        EXPECT_TRUE(wrong.wait_for(c.message, 0, 1s)) << wrong.log();
    }
    fs::remove_all(folder);
}

} // namespace
