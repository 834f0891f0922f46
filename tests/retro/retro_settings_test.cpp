// SPDX-License-Identifier: MIT
// kroui-retro's settings file against the real library: every kept item survives a restart of
// the library (Term, Init, the file pushed into the new store), values its rule refuses are
// left out, a damaged or foreign file is set aside, and keys we do not know stay in the file.
#include "settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace retro {
namespace {

namespace fs = std::filesystem;

// The helpers here speak the library's untyped GetConfig and SetConfig: arg packs integers into
// pointer parameters, stored reads one kept item back as text, set_text splits such a text into
// calls, and other_value picks the text to write. The tests compare those texts, or single values,
// before and after SettingsFile has loaded, saved or pushed. A session runs Init, then load, then
// push or save, then Term, since push and save work on the running library's store. The fixture
// gives each test an empty temporary folder, so files do not carry over from one test to the next.
void* arg(intptr_t value) {
    return reinterpret_cast<void*>(value);
}

// What the library's store holds for one kept item, as text to compare.
std::string stored(const KrouiApi& ui, const KeptSetting& s) {
    if (s.kind == KeptSetting::Kind::folder) {
        // The buffer starts empty, so an item GetConfig does not write reads as an empty text and
        // not as stack contents.
        char folder[4096] = "";
        ui.GetConfig(s.category, arg(s.item), folder, arg(sizeof folder));
        return folder;
    }
    std::string text;
    // An assignment takes three consecutive item numbers starting at s.item, the other kinds one.
    // Its text joins the three values, for example 1;74496;5.
    const int fields = s.kind == KeptSetting::Kind::assignment ? 3 : 1;
    for (int field = 0; field < fields; ++field) {
        // An unlikely number to start from, so a field that GetConfig does not write stands out in
        // the compared text.
        int32_t value = -12345;
        // A selected item passes its selector first, which moves the result pointer to the last
        // parameter. An item without a selector takes the result pointer in that place.
        if (s.selected)
            ui.GetConfig(s.category, arg(s.item + field), arg(s.selector), &value);
        else
            ui.GetConfig(s.category, arg(s.item + field), &value, nullptr);
        text += (field ? ";" : "") + std::to_string(value);
    }
    return text;
}

// A value of the item other than the one it has, as the file writes it.
std::string other_value(const KeptSetting& s, const std::string& now, size_t index) {
    switch (s.kind) {
    case KeptSetting::Kind::truth:
        return now == "0" ? "1" : "0";
    case KeptSetting::Kind::number:
        // The maximum is used unless the item already holds it, then the minimum, so the value
        // stays within the item's range. With min 0 and max 3, a current 3 gives 0 and anything
        // else gives 3.
        return std::to_string(now == std::to_string(s.max) ? s.min : s.max);
    case KeptSetting::Kind::folder:
        // The Japanese folder name shows whether a path's non-ASCII bytes come back unchanged, and
        // the key gives each folder item a path of its own.
        return "/home/player/キャプチャ/" + s.key;
    case KeptSetting::Kind::assignment:
        // The index makes the middle field differ from item to item, so a value that lands on the
        // wrong item is noticed: index 0 gives 74496, index 2 gives 74498.
        return "1;" + std::to_string(0x12300 + index) + ";5";
    }
    return {};
}

// The counterpart of stored: it takes text in the form stored returns. The results of SetConfig
// are not looked at, so the caller has to read the item back.
void set_text(const KrouiApi& ui, const KeptSetting& s, const std::string& text) {
    if (s.kind == KeptSetting::Kind::folder) {
        // The folder goes in as a pointer to the characters of text, which outlives the call. The
        // cast drops const for the untyped parameter.
        ui.SetConfig(s.category, arg(s.item), (void*)text.c_str(), nullptr);
        return;
    }
    std::istringstream in(text);
    std::string part;
    // Each part between semicolons goes to the next item number, so 1;74496;5 sets item, item + 1
    // and item + 2. std::stol throws on a part that is not a number.
    for (intptr_t field = 0; std::getline(in, part, ';'); ++field) {
        const intptr_t value = std::stol(part);
        if (s.selected)
            ui.SetConfig(s.category, arg(s.item + field), arg(s.selector), arg(value));
        else
            ui.SetConfig(s.category, arg(s.item + field), arg(value), nullptr);
    }
}

// The process id in the folder's name keeps test processes that run at the same time apart. The
// kroui-retro folder inside it is not made here, so a first save has to create it.
class RetroSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test calls through an
        // unloaded table.
        ASSERT_TRUE(kroui_load(&ui));
        folder =
            fs::path(::testing::TempDir()) / ("kroui-retro-settings-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "kroui-retro" / "settings.ini").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Puts a prepared file in place before load. The stream is a temporary, so the text is flushed
    // and the file closed by the end of the statement.
    void write(const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }
    std::string read() {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    KrouiApi ui{};
    fs::path folder;
    std::string path;
};

TEST_F(RetroSettings, EveryKeptItemSurvivesARestart) {
    const auto& kept = kept_settings();
    std::vector<std::string> wanted;
    ASSERT_EQ(ui.Init(), KROLIB_OK);
    // Each item is read back as soon as it is set, so a value the library will not take is
    // reported under its own key and not as a loss in the restart.
    for (size_t i = 0; i < kept.size(); ++i) {
        wanted.push_back(other_value(kept[i], stored(ui, kept[i]), i));
        set_text(ui, kept[i], wanted.back());
        ASSERT_EQ(stored(ui, kept[i]), wanted.back()) << "the library did not take " << kept[i].key;
    }
    {
        SettingsFile file(path);
        // There is no file yet at this point, and load must not treat that as something to report.
        EXPECT_TRUE(file.load().empty());
        std::string error;
        ASSERT_TRUE(file.save(ui, error)) << error;
    }
    ui.Term();

    ASSERT_EQ(ui.Init(), KROLIB_OK);
    SettingsFile file(path);
    EXPECT_TRUE(file.load().empty());
    EXPECT_TRUE(file.push(ui).empty());
    // The comparison waits until everything is pushed, so an item that a later one overwrites is
    // caught as well.
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(stored(ui, kept[i]), wanted[i]) << "[" << kept[i].group << "] " << kept[i].key;
    ui.Term();
    // Written whole: nothing of the temporary file is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(path).parent_path()),
                            fs::directory_iterator()),
              1);
}

// The window mode comes back as the mode the window is in, with its marks and, for a window
// size, the game view at its magnification, when the picture's size is pushed before it.
TEST_F(RetroSettings, EachWindowModeSurvivesARestart) {
    struct Case {
        KROLIB_UI_WINDOW_MODE_TYPE mode;
        int32_t full_mark, size_mark;
        int width, height; // the game view; 0 in full screen, which letter-boxes it
    };
    // The sizes are 586 by 480 times the magnification, with the fraction dropped: 586 times 1.25
    // is 732.5 and gives 732, 586 times 1.6 is 937.6 and gives 937.
    const Case cases[] = {
        {KROLIB_UI_WINDOW_MODE_FULLSCREEN, 1, KROLIB_UI_WINDOW_X1, 0, 0},
        {KROLIB_UI_WINDOW_MODE_X1_25, 0, KROLIB_UI_WINDOW_X1_25, 732, 600},
        {KROLIB_UI_WINDOW_MODE_X1_6, 0, KROLIB_UI_WINDOW_X1_6, 937, 768},
        {KROLIB_UI_WINDOW_MODE_X1, 0, KROLIB_UI_WINDOW_X1, 586, 480},
    };
    const auto start = [&] {
        ASSERT_EQ(ui.Init(), KROLIB_OK);
        ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_GAMEVIEW_SIZE), arg(586),
                     arg(480));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        start();
        ASSERT_EQ(
            ui.SetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_MODE), arg(c.mode), nullptr),
            KROLIB_OK);
        {
            SettingsFile file(path);
            // From the second case on, the file still holds the mode of the case before, which
            // save must replace.
            file.load();
            std::string error;
            ASSERT_TRUE(file.save(ui, error)) << error;
        }
        ui.Term();
        // The search covers both lines at once, so mode has to be the first key directly below the
        // group's heading.
        EXPECT_NE(read().find("[window]\nmode=" + std::to_string(c.mode) + "\n"), std::string::npos)
            << read();

        start();
        SettingsFile file(path);
        EXPECT_TRUE(file.load().empty());
        EXPECT_TRUE(file.push(ui).empty());
        int32_t mode = -1, full = -1, size = -1;
        ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_MODE), &mode, nullptr);
        ui.GetConfig(KROLIB_UI_CONFIG_MENU, arg(KROLIB_UI_MENU_FULLSCREEN), &full, nullptr);
        ui.GetConfig(KROLIB_UI_CONFIG_MENU, arg(KROLIB_UI_MENU_WINDOW), &size, nullptr);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(full, c.full_mark);
        EXPECT_EQ(size, c.size_mark);
        KROLIB_UI_RECT view{};
        ui.GetConfig(KROLIB_UI_CONFIG_WINDOW, arg(KROLIB_UI_WINDOW_GAMEVIEW_RECT), &view, nullptr);
        if (c.width != 0) {
            EXPECT_EQ(view.right - view.left, c.width);
            EXPECT_EQ(view.bottom - view.top, c.height);
        }
        ui.Term();
    }
}

// Each value is refused by its own item's rule, and the store keeps what it had.
TEST_F(RetroSettings, ValuesTheirRuleRefusesAreLeftOut) {
    struct Case {
        const char* group;
        const char* key;
        const char* value;
    };
    // The rows break different kinds of rule: a number out of range, a word where a number or
    // truth value belongs, a folder that is not absolute, an assignment with two fields where
    // three are needed.
    const Case cases[] = {
        {"sound", "quality", "4"},
        {"sound", "fm", "maybe"},
        {"misc", "png_level", "10"},
        {"misc", "jpeg_quality", "-1"},
        {"misc", "still_type", "3"},
        {"misc", "still_hotkey", "4096"},
        {"misc", "still_folder", "relative/folder"},
        {"menu", "game_speed", "4"},
        {"menu", "frequency", "-1"},
        {"window", "mode", "4"},
        {"window", "mode", "-1"},
        {"window", "mode", "full"},
        {"tenkey", "digit_3", "256"},
        {"dipswitch", "bank1", "256"},
        {"gamepad", "pad1_up", "0;300;0"},
        {"gamepad", "pad1_down", "0;38;1"},
        {"gamepad", "pad1_left", "2;1;1"},
        {"gamepad", "pad2_right", "1;5"},
        {"gamepad", "pad2_button_1", "1;-1;0"},
        {"misc", "movie_width", "a lot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("[") + c.group + "] " + c.key + "=" + c.value);
        const KeptSetting* s = nullptr;
        for (const KeptSetting& k : kept_settings())
            if (k.key == c.key && std::string(k.group) == c.group)
                s = &k;
        ASSERT_NE(s, nullptr);
        // The heading and format=1 make this a file that load accepts, so the value is all that is
        // left to refuse.
        write(std::string("[kroui-retro]\nformat=1\n[") + c.group + "]\n" + c.key + "=" + c.value +
              "\n");
        ASSERT_EQ(ui.Init(), KROLIB_OK);
        const std::string before = stored(ui, *s);
        SettingsFile file(path);
        EXPECT_TRUE(file.load().empty());
        // The item rules are applied in push and not in load, and one refused value gives exactly
        // one note.
        const auto notes = file.push(ui);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_NE(notes[0].log.find(c.key), std::string::npos) << notes[0].log;
        EXPECT_EQ(stored(ui, *s), before);
        ui.Term();
    }
}

TEST_F(RetroSettings, ADamagedOrForeignFileIsSetAsideAndTheDefaultsStay) {
    // The explicit length of 10 keeps the zero byte and what follows it in the second text. Built
    // from the pointer alone, the string would stop after two bytes.
    const std::string cases[] = {
        std::string("[sound\nquality=1\n"), std::string("\xff\xfe\x00garbage", 10),
        "[sound]\nquality=1\n",                          // a key file, but not ours
        "[kroui-retro]\nformat=7\n[sound]\nquality=1\n", // ours, from another version
    };
    for (const std::string& text : cases) {
        write(text);
        ASSERT_EQ(ui.Init(), KROLIB_OK);
        SettingsFile file(path);
        const auto notes = file.load();
        ASSERT_EQ(notes.size(), 1u) << text;
        EXPECT_FALSE(notes[0].player.empty());
        EXPECT_TRUE(file.push(ui).empty());
        int32_t quality = -1;
        ui.GetConfig(KROLIB_UI_CONFIG_SOUND, arg(KROLIB_UI_SOUND_QUALITY), &quality, nullptr);
        // Three of the four texts carry quality=1, so a 1 here would mean that a value from a
        // refused file reached the store.
        EXPECT_NE(quality, 1) << text;
        ui.Term();
        EXPECT_FALSE(fs::exists(path)) << text;
        size_t aside = 0;
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
            ++aside;
            std::ifstream in(entry.path(), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
            EXPECT_NE(entry.path().filename().string().find("settings.ini.damaged-"),
                      std::string::npos);
            // Empties the folder for the next case, whose count of files would otherwise include
            // this one.
            fs::remove(entry.path());
        }
        EXPECT_EQ(aside, 1u) << text;
    }
}

TEST_F(RetroSettings, KeysWeDoNotKnowStayInTheFile) {
    write("# the player's note\n[kroui-retro]\nformat=1\n[sound]\nquality=2\nfuture_source=true\n"
          "[a later version]\nshader=crt\n");
    ASSERT_EQ(ui.Init(), KROLIB_OK);
    SettingsFile file(path);
    EXPECT_TRUE(file.load().empty());
    EXPECT_TRUE(file.push(ui).empty());
    int32_t quality = -1;
    ui.GetConfig(KROLIB_UI_CONFIG_SOUND, arg(KROLIB_UI_SOUND_QUALITY), &quality, nullptr);
    EXPECT_EQ(quality, 2);
    std::string error;
    ASSERT_TRUE(file.save(ui, error)) << error;
    ui.Term();
    const std::string text = read();
    // The file written above has no [gamepad] group, so finding it shows that save adds the groups
    // that are missing as well as keeping the unknown lines.
    for (const char* kept : {"# the player's note", "future_source=true", "[a later version]",
                             "shader=crt", "quality=2", "[gamepad]"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " missing from\n" << text;
}

} // namespace
} // namespace retro
