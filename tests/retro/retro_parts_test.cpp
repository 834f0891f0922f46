// SPDX-License-Identifier: MIT
// The rules of kroui-retro's parts, without a display: save files, picture sizes, pixels,
// pads, playlists, the frame schedule and the sound at every speed.
#include "audio.h"
#include "content.h"
#include "controllers.h"
#include "core.h"
#include "core_info.h"
#include "game_chooser.h"
#include "keyboard.h"
#include "mouse.h"
#include "movie.h"
#include "pacing.h"
#include "pads.h"
#include "quick_saves.h"
#include "shm_picture.h"
#include "video.h"
#include <kroui/kroui_sdl.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace retro {
namespace {

const SaveOwner owner{"Nestopia 1.52.0", 0x1234};

TEST(SaveFile, RoundTripsAndRefusesWhatIsNotItsOwn) {
    const SaveFile save{1700000000, {1, 2, 3, 4, 5}};
    const std::vector<uint8_t> bytes = encode_save(owner, save);
    Problem problem;
    const auto back = decode_save(bytes, owner, problem);
    ASSERT_TRUE(back) << problem.why;
    EXPECT_EQ(back->saved_at, save.saved_at);
    EXPECT_EQ(back->state, save.state);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        SaveOwner reader;
        const char* why;
    };
    auto flipped = bytes, longer = bytes;
    flipped.back() ^= 1;
    longer.push_back(0);
    const std::vector<Case> cases = {
        {"empty", {}, owner, "not a kroui-retro save file"},
        {"cut inside the header",
         {bytes.begin(), bytes.begin() + 20},
         owner,
         "a damaged save file"},
        {"cut inside the state", {bytes.begin(), bytes.end() - 1}, owner, "a damaged save file"},
        {"a byte more", longer, owner, "a damaged save file"},
        {"a changed state byte", flipped, owner, "a damaged save file"},
        {"another game", bytes, SaveOwner{owner.core, 0x9999},
         "a save file of another game or core"},
        {"another core", bytes, SaveOwner{"FCEUmm", owner.game},
         "a save file of another game or core"},
    };
    for (const auto& c : cases) {
        Problem problem;
        EXPECT_FALSE(decode_save(c.bytes, c.reader, problem)) << c.what;
        EXPECT_EQ(problem.why.substr(0, std::strlen(c.why)), c.why) << c.what;
        EXPECT_FALSE(problem.player.empty()) << c.what;
    }
}

TEST(SaveFile, SlotsLiveInTheirFolderAndSurviveAFailedWrite) {
    const std::string folder =
        ::testing::TempDir() + "kroui-retro-slots-" + std::to_string(getpid());
    QuickSaves saves(folder, "a/b\x01game", owner);
    Problem problem;
    ASSERT_TRUE(saves.prepare(problem)) << problem.why;
    EXPECT_EQ(saves.path(3), folder + "/a_b_game-0000000000001234.slot3");
    EXPECT_FALSE(saves.stamp(3));
    ASSERT_TRUE(saves.write(3, SaveFile{42, {7, 7}}, problem)) << problem.why;
    EXPECT_EQ(saves.stamp(3).value_or(0), 42);
    saves.erase_all();
    EXPECT_FALSE(saves.stamp(3));
    std::filesystem::remove_all(folder);
}

// Runs `work` on a thread of its own; a call that blocks fails the test instead of hanging it.
template <typename Work> void bounded(const char* what, Work work) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([done, work] {
        work();
        done->set_value();
    }).detach();
    if (finished.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << what << " blocked";
        std::fflush(nullptr);
        std::_Exit(1); // the blocked thread cannot be ended
    }
}

struct SlotFolder {
    SlotFolder()
        : folder(::testing::TempDir() + "kroui-retro-odd-slots-" + std::to_string(getpid())),
          saves(folder, "game", owner) {
        std::filesystem::remove_all(folder);
        Problem problem;
        EXPECT_TRUE(saves.prepare(problem)) << problem.why;
    }
    ~SlotFolder() { std::filesystem::remove_all(folder); }
    std::string folder;
    QuickSaves saves;
};

// What else may stand where a slot goes: read as an empty slot, without waiting on it.
TEST(SaveFile, AnythingButARegularFileIsAnEmptySlot) {
    SlotFolder f;
    Problem problem;
    ASSERT_TRUE(f.saves.write(0, SaveFile{42, {1, 2}}, problem)) << problem.why;
    const std::string good = f.folder + "/good";
    std::filesystem::rename(f.saves.path(0), good);
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        std::optional<int64_t> stamp;
    };
    const std::string fifo = f.folder + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::vector<Case> cases = {
        {"a FIFO", [](const std::string& slot) { mkfifo(slot.c_str(), 0644); }, std::nullopt},
        {"a link to a FIFO",
         [&](const std::string& slot) { std::filesystem::create_symlink(fifo, slot); },
         std::nullopt},
        {"a folder", [](const std::string& slot) { std::filesystem::create_directory(slot); },
         std::nullopt},
        {"a dangling link",
         [&](const std::string& slot) { std::filesystem::create_symlink(f.folder + "/x", slot); },
         std::nullopt},
        {"a link to a save",
         [&](const std::string& slot) { std::filesystem::create_symlink(good, slot); }, 42},
    };
    for (const Case& c : cases) {
        const std::string slot = f.saves.path(1);
        c.make(slot);
        std::optional<int64_t> stamp;
        bounded(c.what, [&] { stamp = f.saves.stamp(1); });
        EXPECT_EQ(stamp, c.stamp) << c.what;
        bounded(c.what, [&] {
            Problem why;
            EXPECT_EQ(f.saves.read(1, why).has_value(), c.stamp.has_value()) << c.what;
        });
        std::filesystem::remove_all(slot);
    }
}

// A save cut short leaves its aside file; whatever stands there, the next save writes a file of
// its own, and a start or an erase takes the leftovers away.
TEST(SaveFile, WhatStandsAsideNeverTakesTheSave) {
    SlotFolder f;
    const std::string aside = f.saves.path(2) + ".new", victim = f.folder + "/victim";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"a leftover", [&] { std::ofstream(aside) << "half a save"; }},
        {"a FIFO", [&] { mkfifo(aside.c_str(), 0644); }},
        {"a link to another file", [&] { std::filesystem::create_symlink(victim, aside); }},
    };
    for (const Case& c : cases) {
        std::ofstream(victim) << "keep me";
        c.make();
        bounded(c.what, [&] {
            Problem problem;
            EXPECT_TRUE(f.saves.write(2, SaveFile{7, {9}}, problem))
                << c.what << ": " << problem.why;
        });
        EXPECT_EQ(f.saves.stamp(2).value_or(0), 7) << c.what;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(aside))) << c.what;
        std::ifstream kept(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep me") << c.what;
    }
    for (const char* when : {"start", "erase"}) {
        for (int slot : {0, 9})
            std::ofstream(f.saves.path(slot) + ".new") << "half a save";
        Problem problem;
        if (std::string(when) == "start")
            EXPECT_TRUE(QuickSaves(f.folder, "game", owner).prepare(problem));
        else
            f.saves.erase_all();
        for (int slot : {0, 9})
            EXPECT_FALSE(std::filesystem::exists(f.saves.path(slot) + ".new")) << when;
    }
    EXPECT_FALSE(f.saves.stamp(2)) << "erased";
}

// A folder that cannot hold files: the slots fail with a reason the player can read.
TEST(SaveFile, AnUnwritableFolderFailsEachSaveWithAReason) {
    const std::string base = ::testing::TempDir() + "kroui-retro-file-" + std::to_string(getpid());
    std::ofstream(base) << "a file where the folder goes";
    QuickSaves saves(base + "/kroui-retro", "game", owner);
    Problem problem;
    EXPECT_FALSE(saves.prepare(problem));
    EXPECT_NE(problem.why.find("cannot write quick saves"), std::string::npos) << problem.why;
    EXPECT_FALSE(saves.write(0, SaveFile{1, {1}}, problem));
    EXPECT_EQ(problem.player, "セーブフォルダを作れません");
    EXPECT_FALSE(saves.stamp(0));
    std::filesystem::remove(base);
}

// What a core hands over reaches the log as one clean line.
TEST(CoreText, TrimmedToOneLineBetweenCharacters) {
    const std::string long_kana = std::string(255, 'a') + "カナ"; // 3 bytes each in UTF-8
    struct Case {
        const char* what;
        const char* in;
        size_t limit;
        std::string out;
    };
    const Case cases[] = {
        {"a version with a blank after it", "1.52.0 ", 256, "1.52.0"},
        {"a log line with its newline", "[Nestopia]: loaded\n", 256, "[Nestopia]: loaded"},
        {"controls inside", "a\tb\r\nc\x1b", 256, "a b  c"},
        {"only blanks", " \n ", 256, ""},
        {"none", nullptr, 256, ""},
        {"cut inside a character", long_kana.c_str(), 257, std::string(255, 'a')},
        {"cut after a character", long_kana.c_str(), 258, std::string(255, 'a') + "カ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core_text(c.in, c.limit), c.out) << c.what;
}

// Which installed cores play a game, from info files and core libraries of a fake system.
TEST(CoreInfo, TheInstalledCoresThatListTheExtensionByName) {
    const std::filesystem::path root =
        ::testing::TempDir() + "kroui-retro-info-" + std::to_string(getpid());
    const auto info = root / "info", cores = root / "cores";
    std::filesystem::create_directories(info);
    std::filesystem::create_directories(cores);
    const auto write = [](const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path) << text;
    };
    write(info / "beta_libretro.info", "supported_extensions = \"nes|sfc\"\n");
    write(info / "alpha_libretro.info", "display_name = \"Alpha (NES)\"\n"
                                        "# supported_extensions = \"zzz\"\n"
                                        "supported_extensions=\"nes|FDS\"\nnot a line\n");
    write(info / "gamma_libretro.info", "supported_extensions = \"nes|gb\"\n"); // not installed
    write(info / "README", "supported_extensions = \"txt\"\n");
    for (const char* core : {"alpha", "beta", "delta"})
        write(cores / (std::string(core) + "_libretro.so"), "");
    struct Case {
        const char* extension;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"nes", {"alpha", "beta"}},
        {"NES", {"alpha", "beta"}},
        {"fds", {"alpha"}},
        {"sfc", {"beta"}},
        {"gb", {}},
        {"zzz", {}},
        {"", {}},
        {"txt", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const CoreChoice& core : cores_for(c.extension, info.string(), cores.string())) {
            names.push_back(core.name);
            EXPECT_EQ(core.path, (cores / (core.name + "_libretro.so")).string());
        }
        EXPECT_EQ(names, c.names) << c.extension;
    }
    EXPECT_EQ(cores_for("fds", info.string(), cores.string()).at(0).display, "Alpha (NES)");
    EXPECT_EQ(cores_for("sfc", info.string(), cores.string()).at(0).display, "beta");
    EXPECT_EQ(playable_extensions(info.string(), cores.string()),
              (std::vector<std::string>{"fds", "nes", "sfc"}));
    EXPECT_EQ(game_filter({"fds", "nes"}), "ゲーム (*.fds *.nes)");
    EXPECT_EQ(game_filter({}), "ゲーム (*)");
    EXPECT_TRUE(cores_for("nes", (root / "none").string(), cores.string()).empty());
    std::filesystem::remove_all(root);
}

TEST(PictureSize, FollowsTheAspectRatioAtAWholeMultiple) {
    struct Case {
        retro_game_geometry geometry;
        PictureSize expected;
    };
    const Case cases[] = {
        {{256, 240, 256, 240, 0.0f}, {768, 720}},     // no ratio: the base size, three times
        {{256, 240, 256, 240, 4.0f / 3}, {640, 480}}, // 4:3 widens to 320, doubled
        {{256, 240, 256, 240, 1.22f}, {586, 480}},    // 293 wide: twice
        {{640, 400, 640, 400, 1.6f}, {640, 400}},     // wide enough at x1
        {{0, 0, 0, 0, -1.0f}, {560, 560}},            // nonsense stays in range
    };
    for (const auto& c : cases) {
        const PictureSize size = picture_size(c.geometry);
        EXPECT_EQ(size.width, c.expected.width)
            << c.geometry.base_width << " " << c.geometry.aspect_ratio;
        EXPECT_EQ(size.height, c.expected.height)
            << c.geometry.base_width << " " << c.geometry.aspect_ratio;
    }
}

TEST(Pixels, EveryCoreFormatBecomesTheSameColours) {
    const uint16_t rgb1555[] = {0x7C00, 0x03E0, 0x001F, 0x7FFF};
    const uint16_t rgb565[] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    const uint32_t xrgb8888[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const std::vector<uint8_t> expected = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // Two pixels a row, two rows, with a pitch wider than the row.
    struct Case {
        const void* pixels;
        size_t pitch;
        retro_pixel_format format;
    };
    const uint16_t padded1555[] = {0x7C00, 0x03E0, 0xAAAA, 0x001F, 0x7FFF, 0xAAAA};
    const Case cases[] = {
        {rgb1555, 4, RETRO_PIXEL_FORMAT_0RGB1555},
        {padded1555, 6, RETRO_PIXEL_FORMAT_0RGB1555},
        {rgb565, 4, RETRO_PIXEL_FORMAT_RGB565},
        {xrgb8888, 8, RETRO_PIXEL_FORMAT_XRGB8888},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_rgb24(Frame{c.pixels, 2, 2, c.pitch, c.format}), expected) << c.format;
}

// The host's own scaling for the shared-memory picture: every format gives the same colours
// as a still image does, each source pixel covers its share of the target.
TEST(Pixels, ScalingFillsTheTargetWithTheNearestSourcePixels) {
    const uint16_t rgb1555[] = {0x7C00, 0x03E0, 0xAAAA, 0x001F, 0x7FFF, 0xAAAA};
    const uint16_t rgb565[] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    const uint32_t xrgb8888[] = {0xFFFF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF}; // X ignored
    struct Case {
        const void* pixels;
        size_t pitch;
        retro_pixel_format format;
    };
    const Case cases[] = {
        {rgb1555, 6, RETRO_PIXEL_FORMAT_0RGB1555},
        {rgb565, 4, RETRO_PIXEL_FORMAT_RGB565},
        {xrgb8888, 8, RETRO_PIXEL_FORMAT_XRGB8888},
    };
    // 2 x 2 to 5 x 3, with padding at the end of each target row.
    const unsigned width = 5, height = 3;
    const size_t pitch = 6 * 4;
    const uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;
    const uint32_t expected[height][width] = {
        {red, red, green, green, green},
        {blue, blue, white, white, white},
        {blue, blue, white, white, white},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        std::vector<uint8_t> out(pitch * height, 0xEE);
        std::vector<uint32_t> line;
        scale_to_xrgb(Frame{c.pixels, 2, 2, c.pitch, c.format}, out.data(), pitch,
                      nearest_map(2, width), nearest_map(2, height), line);
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x) {
                uint32_t p;
                std::memcpy(&p, out.data() + y * pitch + x * 4, 4);
                EXPECT_EQ(p, expected[y][x]) << x << "," << y;
            }
        EXPECT_EQ(out[5 * 4], 0xEE) << "the row's padding was written";
    }
    // A console picture at the game view's sizes: every source column shows, in order.
    for (unsigned to : {586u, 937u, 256u, 100u}) {
        const std::vector<unsigned> map = nearest_map(256, to);
        ASSERT_EQ(map.size(), to);
        EXPECT_LE(map.front(), 256 / to);
        EXPECT_LT(map.back(), 256u);
        EXPECT_GE(map.back(), 256 - 256 / to - 1);
        EXPECT_TRUE(std::is_sorted(map.begin(), map.end()));
        const size_t shown = std::set<unsigned>(map.begin(), map.end()).size();
        EXPECT_EQ(shown, std::min(to, 256u));
    }
}

TEST(Pads, AssignmentsDriveTheirRetroPadButtons) {
    PadAssignments pads{};
    pads[0][4] = {0, 0xC0, 0}; // button 1 on "@"
    pads[1][0] = {1, 2, 12};   // pad 2 up on controller 2's hat up
    pads[0][9] = {0, 0, 0};    // button 6 on nothing
    std::vector<uint32_t> keys;
    std::vector<std::pair<int32_t, int32_t>> inputs;
    const InputReaders readers{
        [&](uint32_t key) { return keys.push_back(key), key == 0xC0; },
        [&](int32_t id, int32_t index) { return inputs.emplace_back(id, index), true; }};
    EXPECT_TRUE(pad_button_down(pads, 0, RETRO_DEVICE_ID_JOYPAD_A, readers));
    EXPECT_TRUE(pad_button_down(pads, 1, RETRO_DEVICE_ID_JOYPAD_UP, readers));
    EXPECT_FALSE(pad_button_down(pads, 0, RETRO_DEVICE_ID_JOYPAD_SELECT, readers));
    EXPECT_FALSE(pad_button_down(pads, 0, RETRO_DEVICE_ID_JOYPAD_L, readers)); // no logical L
    EXPECT_FALSE(pad_button_down(pads, 2, RETRO_DEVICE_ID_JOYPAD_A, readers)); // no third pad
    EXPECT_EQ(keys, std::vector<uint32_t>{0xC0});
    EXPECT_EQ(inputs, (std::vector<std::pair<int32_t, int32_t>>{{2, 12}}));
    for (unsigned logical = 0; logical < logical_buttons; ++logical)
        EXPECT_EQ(logical_button(retro_button(logical)), int(logical));
}

TEST(Content, PlaylistsAndCoreNames) {
    const std::string folder =
        ::testing::TempDir() + "kroui-retro-content-" + std::to_string(getpid());
    std::filesystem::create_directories(folder + "/cores");
    std::ofstream(folder + "/game.m3u")
        << "# two disks\r\nDisk 1.fds\r\n\r\n  /abs/Disk 2.fds|Side B\n";
    std::ofstream(folder + "/empty.m3u") << "# nothing\n";
    std::ofstream(folder + "/cores/nestopia_libretro.so") << "x";
    std::vector<std::string> images;
    std::string error;
    ASSERT_TRUE(read_playlist(folder + "/game.m3u", images, error)) << error;
    EXPECT_EQ(images, (std::vector<std::string>{folder + "/Disk 1.fds", "/abs/Disk 2.fds"}));
    images.clear();
    EXPECT_FALSE(read_playlist(folder + "/empty.m3u", images, error));
    EXPECT_EQ(find_core("nestopia", folder + "/cores", error),
              folder + "/cores/nestopia_libretro.so");
    EXPECT_EQ(find_core("snes9x", folder + "/cores", error), "");
    EXPECT_EQ(file_extension("/a/b/Game.M3U"), "m3u");
    std::filesystem::remove_all(folder);
}

TEST(Schedule, KeepsAnAbsoluteRateAndStartsAgainAfterAStall) {
    Schedule schedule;
    schedule.start(1000, 100);
    EXPECT_EQ(schedule.advance(1010), 1100); // a late frame does not move the next one
    EXPECT_EQ(schedule.advance(1130), 1200);
    EXPECT_FALSE(schedule.late(1220));
    EXPECT_TRUE(schedule.late(1250));
    EXPECT_EQ(schedule.advance(5000), 5100); // far behind: from now on, no burst of frames
    EXPECT_EQ(frame_period_ns(60.0, speed_factor(2)), 8'333'333);
    EXPECT_EQ(frame_period_ns(0.0, 1.0), 16'666'667); // no rate: sixty
    EXPECT_EQ(draw_interval(1), 4);
    EXPECT_EQ(draw_interval(3), 1);
}

// The keys of the Japanese keyboard as a computer core names them, and what they type.
TEST(Keys, EveryKeyOfTheJapaneseKeyboardHasItsLibretroNameAndCharacter) {
    struct Case {
        uint32_t virtual_key, scan;
        unsigned retro;
        uint32_t plain, shifted;
    };
    const Case cases[] = {
        {'A', 0x1E, RETROK_a, 'a', 'A'},
        {'Z', 0x2C, RETROK_z, 'z', 'Z'},
        {'1', 0x02, RETROK_1, '1', '!'},
        {'2', 0x03, RETROK_2, '2', '"'},
        {'0', 0x0B, RETROK_0, '0', 0},
        {0xBD, 0x0C, RETROK_MINUS, '-', '='},
        {0xDE, 0x0D, RETROK_CARET, '^', '~'},
        {0xDC, 0x7D, RETROK_BACKSLASH, '\\', '|'},
        {0xC0, 0x1A, RETROK_AT, '@', '`'},
        {0xDB, 0x1B, RETROK_LEFTBRACKET, '[', '{'},
        {0xBB, 0x27, RETROK_SEMICOLON, ';', '+'},
        {0xBA, 0x28, RETROK_COLON, ':', '*'},
        {0xDD, 0x2B, RETROK_RIGHTBRACKET, ']', '}'},
        {0xE2, 0x73, RETROK_OEM_102, '\\', '_'},
        {0x20, 0x39, RETROK_SPACE, ' ', ' '},
        {0x0D, 0x1C, RETROK_RETURN, '\r', '\r'},
        {0x0D, 0xE01C, RETROK_KP_ENTER, '\r', '\r'},
        {0x60, 0x52, RETROK_KP0, '0', '0'},
        {0x69, 0x49, RETROK_KP9, '9', '9'},
        {0x6A, 0x37, RETROK_KP_MULTIPLY, '*', '*'},
        {0x70, 0x3B, RETROK_F1, 0, 0},
        {0x7E, 0, RETROK_F15, 0, 0},
        {0x25, 0xE04B, RETROK_LEFT, 0, 0},
        {0xA1, 0x36, RETROK_RSHIFT, 0, 0},
        {0xA3, 0xE01D, RETROK_RCTRL, 0, 0},
        {0xA4, 0x38, RETROK_LALT, 0, 0},
        // Keys libretro has no name for: 変換, 無変換, カナ, 英数, 半角/全角, F16.
        {0x1C, 0x79, RETROK_UNKNOWN, 0, 0},
        {0x1D, 0x7B, RETROK_UNKNOWN, 0, 0},
        {0xF2, 0x70, RETROK_UNKNOWN, 0, 0},
        {0xF0, 0x3A, RETROK_UNKNOWN, 0, 0},
        {0xF3, 0x29, RETROK_UNKNOWN, 0, 0},
        {0x7F, 0, RETROK_UNKNOWN, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(retro_key(c.virtual_key, c.scan), c.retro) << std::hex << c.virtual_key;
        EXPECT_EQ(key_character(c.virtual_key, false), c.plain) << std::hex << c.virtual_key;
        EXPECT_EQ(key_character(c.virtual_key, true), c.shifted) << std::hex << c.virtual_key;
    }
}

TEST(Keys, ATapWithinAFrameIsHeldForThatFrame) {
    Keyboard keys;
    keys.key_event('A', 'A', 0x1E, false, false);
    keys.key_event('A', 'A', 0x1E, true, false);
    EXPECT_TRUE(keys.down('A'));
    EXPECT_TRUE(keys.retro_down(RETROK_a));
    keys.end_frame();
    EXPECT_FALSE(keys.down('A'));
    // A held key stays down over frames; auto-repeat changes nothing.
    keys.key_event(0x10, 0xA1, 0x36, false, false);
    keys.key_event(0x10, 0xA1, 0x36, false, true);
    keys.end_frame();
    EXPECT_TRUE(keys.down(0x10)) << "the generic Shift reads either side";
    EXPECT_TRUE(keys.down(0xA1));
    EXPECT_FALSE(keys.down(0xA0));
    EXPECT_TRUE(keys.retro_down(RETROK_RSHIFT));
    EXPECT_EQ(keys.modifiers(), RETROKMOD_SHIFT);
    keys.key_event(0x10, 0xA1, 0x36, true, false);
    EXPECT_FALSE(keys.down(0x10));
    // The keypad's Enter is its own libretro key; the main Enter is not it.
    keys.key_event(0x0D, 0x0D, 0xE01C, false, false);
    EXPECT_TRUE(keys.retro_down(RETROK_KP_ENTER));
    keys.key_event(0x0D, 0x0D, 0xE01C, true, false);
    keys.end_frame();
    keys.key_event(0x0D, 0x0D, 0x1C, false, false);
    EXPECT_FALSE(keys.retro_down(RETROK_KP_ENTER));
    EXPECT_TRUE(keys.retro_down(RETROK_RETURN));
}

TEST(Keys, TheMouseSumsItsMotionAFrameAtATimeAndHoldsAShortClick) {
    Mouse mouse;
    mouse.motion(3, -2);
    mouse.motion(4, 1);
    mouse.button(0, true);
    mouse.button(0, false);
    mouse.wheel(120);
    mouse.begin_frame();
    EXPECT_EQ(mouse.state(RETRO_DEVICE_ID_MOUSE_X), 7);
    EXPECT_EQ(mouse.state(RETRO_DEVICE_ID_MOUSE_Y), -1);
    EXPECT_EQ(mouse.state(RETRO_DEVICE_ID_MOUSE_LEFT), 1) << "a click within the frame";
    EXPECT_EQ(mouse.state(RETRO_DEVICE_ID_MOUSE_WHEELUP), 1);
    mouse.button(1, true);
    mouse.begin_frame();
    EXPECT_EQ(mouse.state(RETRO_DEVICE_ID_MOUSE_X), 0);
    EXPECT_EQ(mouse.state(RETRO_DEVICE_ID_MOUSE_LEFT), 0);
    EXPECT_EQ(mouse.state(RETRO_DEVICE_ID_MOUSE_RIGHT), 1);
    mouse.release();
    mouse.begin_frame();
    EXPECT_EQ(mouse.state(RETRO_DEVICE_ID_MOUSE_RIGHT), 0) << "the capture ended";
}

TEST(Movies, TheSizeFollowsTheOptionsAndTheEncodersRules) {
    struct Case {
        bool resize;
        int width, height;
        MovieSize expected;
    };
    const Case cases[] = {
        {false, 1280, 720, {586, 480}},                               // off: the picture's own size
        {true, 1280, 720, {1280, 720}}, {true, 641, 481, {640, 480}}, // 4:2:0 wants even sizes
        {true, 0, 720, {586, 480}},  // no size given: the picture's
        {true, 8, 9000, {16, 4096}}, // kept within what encoders take
    };
    for (const auto& c : cases) {
        const MovieSize size = movie_size(c.resize, c.width, c.height, 586, 480);
        EXPECT_EQ(size.width, c.expected.width) << c.resize << " " << c.width << "x" << c.height;
        EXPECT_EQ(size.height, c.expected.height) << c.resize << " " << c.width << "x" << c.height;
    }
    EXPECT_EQ(movie_name("game", 0).substr(0, 5), "game_");
    // A folder that is not there: refused, nothing left behind, the next start works.
    Movie movie;
    std::string error;
    EXPECT_FALSE(movie.start("/nonexistent/folder/x.mp4", {64, 48}, 60, 48000, error));
    EXPECT_FALSE(movie.recording());
    EXPECT_FALSE(error.empty());
}

TEST(Controllers, AnIdFindsItsJoystickAndLosesItWhenUnplugged) {
    Controllers controllers;
    ASSERT_TRUE(controllers.available()) << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 16, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    const int32_t id = KROUI_SdlJoystickId(index);
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);
    SDL_JoystickSetVirtualButton(stick, 3, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(stick, 1, 32767);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHT);
    controllers.update();
    EXPECT_TRUE(controllers.down(id, 16 + 3));
    EXPECT_FALSE(controllers.down(id, 16 + 2));
    EXPECT_TRUE(controllers.down(id, 3));  // Y+
    EXPECT_TRUE(controllers.down(id, 13)); // hat right
    EXPECT_FALSE(controllers.down(id + 1, 16 + 3)) << "the next ordinal names no joystick";
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    controllers.update();
    EXPECT_FALSE(controllers.down(id, 16 + 3));
}

// ---- Sound ------------------------------------------------------------------------------

// `frames` stereo frames of a sine at `hertz`, starting at frame `from` of a tone at `rate`.
std::vector<int16_t> tone(double hertz, double rate, size_t from, size_t frames) {
    std::vector<int16_t> out(frames * 2);
    for (size_t i = 0; i < frames; ++i)
        out[2 * i] = out[2 * i + 1] =
            int16_t(std::lround(12000 * std::sin(2 * M_PI * hertz * double(from + i) / rate)));
    return out;
}

// The tone's frequency in frames at `rate`, from the left channel's sign changes.
double frequency(const std::vector<int16_t>& stereo, double rate) {
    size_t changes = 0;
    for (size_t i = 2; i < stereo.size(); i += 2)
        changes += (stereo[i] < 0) != (stereo[i - 2] < 0);
    return double(changes) / 2 / (double(stereo.size() / 2) / rate);
}

TEST(Sound, EverySpeedIsResampledToTheDeviceRate) {
    // A 441 Hz tone from a 44.1 kHz core, two seconds of the core's time, to a 48 kHz device.
    const double core = 44100, device = 48000, hertz = 441;
    for (double speed : {0.5, 1.0, 2.0, 4.0}) {
        SCOPED_TRACE("x" + std::to_string(speed));
        SoundPipe pipe(core, device, 2400);
        ASSERT_TRUE(pipe.ok());
        pipe.set_speed(speed);
        std::vector<int16_t> played;
        for (size_t from = 0; from < 88200; from += 735) {
            const auto batch = tone(hertz, core, from, 735);
            // The queue at its target: no correction, the plain ratio.
            const auto& out = pipe.convert(batch.data(), 735, 2400, {});
            played.insert(played.end(), out.begin(), out.end());
        }
        const double expected = 88200 * device / core / speed;
        EXPECT_NEAR(double(played.size() / 2), expected, expected * 0.005);
        // Played faster, the tone rises: x2 is an octave up, as a fast-forward sounds.
        EXPECT_NEAR(frequency(played, device), hertz * speed, hertz * speed * 0.01);
        EXPECT_EQ(pipe.dropped_frames(), 0u);
    }
}

// Ten minutes of play at x1, emulated in a moment: the core's sound arrives with the frames
// (paced by the host's clock) and a device whose clock runs fast or slow takes it 20 ms at a
// time, a little off as sound cards are, or by percents as SDL's timer-driven dummy and disk
// drivers are, by more once the machine gets busy. The queue stays near its target for good.
TEST(Sound, TenMinutesAtX1HoldTheQueueWithoutDrift) {
    // A low rate keeps the emulated ten minutes short; the proportions are a real device's.
    const double rate = 8000, fps = 60.0988;
    const size_t target = size_t(std::lround(rate * 3 / fps)), period = size_t(rate / 50);
    struct Case {
        double skew, later_skew; // the device's clock against the host's, then from minute 5
    };
    for (const Case c : {Case{0, 0}, Case{-0.003, -0.003}, Case{0.003, 0.003}, Case{-0.05, -0.05},
                         Case{0.05, 0.05}, Case{-0.02, -0.06}}) {
        SCOPED_TRACE("device clock off by " + std::to_string(c.skew * 100) + " %, then " +
                     std::to_string(c.later_skew * 100) + " %");
        SoundPipe pipe(rate, rate, target);
        ASSERT_TRUE(pipe.ok());
        const std::vector<int16_t> batch = tone(440, rate, 0, 200);
        double made = 0, owed = 0; // output frames queued in all; core frames not yet made
        SoundPipe::DeviceTime device;
        double next_request = 0;
        size_t underruns = 0, highest = 0;
        double early = 0, late = 0; // mean queue over the second and the last minute
        for (long frame = 1; frame <= long(fps * 600); ++frame) {
            const double now = double(frame) / fps;
            const double skew = now < 300 ? c.skew : c.later_skew;
            // The device takes whole periods as its own clock passes them.
            for (; next_request <= now; next_request += period / (rate * (1 + skew))) {
                if (made - double(device.taken) < period && now > 5)
                    ++underruns;
                made = std::max(made, double(device.taken + period)); // silence when dry
                device = {device.taken + period, next_request};
            }
            owed += rate / fps;
            const size_t count = size_t(owed);
            owed -= double(count);
            const size_t queued = size_t(made - double(device.taken));
            made += double(pipe.convert(batch.data(), count, queued, device).size() / 2);
            if (now > 5)
                highest = std::max(highest, queued);
            if (now > 60 && now <= 120)
                early += double(queued) / (fps * 60);
            if (now > 540)
                late += double(queued) / (fps * 60);
        }
        EXPECT_EQ(underruns, 0u);
        EXPECT_EQ(pipe.dropped_frames(), 0u);
        EXPECT_LT(highest, 3 * target) << "beyond 4 times the target the sound is dropped";
        EXPECT_NEAR(early, double(target), target * 0.25);
        EXPECT_NEAR(pipe.device_clock(), rate * (1 + c.later_skew), rate * 0.0005);
        // No drift: the last minute waits as long as the second did, to a millisecond.
        EXPECT_NEAR(late, early, rate / 1000);
    }
}

// The real device path with SDL's disk driver, which writes what it plays to a file: every
// speed plays the whole tone, resampled, nothing dropped. (Silence where the test itself was
// too slow to feed the device, on a loaded machine, is left out of the count.)
TEST(Sound, TheDiskDriverPlaysEverySpeedWhole) {
    const std::string folder =
        ::testing::TempDir() + "kroui-retro-sound-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    const double rate = 44100, fps = 60, hertz = 441;
    const size_t batch = 735, batches = 45; // three quarters of a second of the core's time
    for (double speed : {0.5, 1.0, 2.0, 4.0}) {
        SCOPED_TRACE("x" + std::to_string(speed));
        const std::string file = folder + "/x" + std::to_string(speed) + ".raw";
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        Audio audio;
        std::string error;
        ASSERT_TRUE(audio.open(rate, fps, error)) << error;
        ASSERT_EQ(audio.rate(), 44100);
        audio.set_speed(speed);
        for (size_t n = 0; n < batches;) {
            // The host's frames come as fast as the device takes the sound.
            if (audio.queued_frames() > 6 * batch) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            const auto samples = tone(hertz, rate, n * batch, batch);
            audio.push(samples.data(), batch);
            ++n;
        }
        while (audio.queued_frames() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(audio.dropped_frames(), 0u);
        audio.close();

        std::ifstream in(file, std::ios::binary);
        std::vector<int16_t> sound; // the left channel's sounding samples
        for (int16_t frame[2]; in.read(reinterpret_cast<char*>(frame), sizeof frame);)
            if (frame[0] != 0)
                sound.insert(sound.end(), {frame[0], frame[0]});
        const double expected = double(batch * batches) / speed;
        EXPECT_NEAR(double(sound.size() / 2), expected, expected * 0.02);
        EXPECT_NEAR(frequency(sound, rate), hertz * speed, hertz * speed * 0.02);
    }
    unsetenv("SDL_AUDIODRIVER");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace retro
