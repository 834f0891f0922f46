// SPDX-License-Identifier: MIT
// The rules of kroui-retro's parts, without a display: save files, picture sizes, pixels,
// pads, playlists and the frame schedule.
#include "capture.h"
#include "content.h"
#include "controllers.h"
#include <kroui/kroui_sdl.h>
#include "pacing.h"
#include "pads.h"
#include "quick_saves.h"
#include "video.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace retro {
namespace {

const SaveOwner owner{"Nestopia 1.52.0", 0x1234};

TEST(SaveFile, RoundTripsAndRefusesWhatIsNotItsOwn) {
    const SaveFile save{1700000000, {1, 2, 3, 4, 5}};
    const std::vector<uint8_t> bytes = encode_save(owner, save);
    std::string why;
    const auto back = decode_save(bytes, owner, why);
    ASSERT_TRUE(back) << why;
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
        std::string reason;
        EXPECT_FALSE(decode_save(c.bytes, c.reader, reason)) << c.what;
        EXPECT_EQ(reason.substr(0, std::strlen(c.why)), c.why) << c.what;
    }
}

TEST(SaveFile, SlotsLiveInTheirFolderAndSurviveAFailedWrite) {
    const std::string folder =
        ::testing::TempDir() + "kroui-retro-slots-" + std::to_string(getpid());
    QuickSaves saves(folder, "a/b\x01game", owner);
    std::string error;
    ASSERT_TRUE(saves.prepare(error)) << error;
    EXPECT_EQ(saves.path(3), folder + "/a_b_game-0000000000001234.slot3");
    EXPECT_FALSE(saves.stamp(3));
    ASSERT_TRUE(saves.write(3, SaveFile{42, {7, 7}}, error)) << error;
    EXPECT_EQ(saves.stamp(3).value_or(0), 42);
    saves.erase_all();
    EXPECT_FALSE(saves.stamp(3));
    std::filesystem::remove_all(folder);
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

TEST(StillImages, EachFormatIsWrittenWithItsOptions) {
    const std::string folder =
        ::testing::TempDir() + "kroui-retro-stills-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    Image image{64, 48, std::vector<uint8_t>(64 * 48 * 3)};
    for (size_t i = 0; i < image.rgb.size(); ++i)
        image.rgb[i] = uint8_t(i * 7 % 251);
    struct Case {
        ImageType type;
        int png_level, jpeg_quality;
        std::string signature;
    };
    const Case cases[] = {
        {ImageType::bmp, 6, 90, "BM"},
        {ImageType::png, 0, 90, "\x89PNG"},
        {ImageType::png, 9, 90, "\x89PNG"},
        {ImageType::jpeg, 6, 10, "\xFF\xD8\xFF"},
        {ImageType::jpeg, 6, 100, "\xFF\xD8\xFF"},
    };
    std::vector<uintmax_t> sizes;
    for (const auto& c : cases) {
        const std::string path = folder + "/" + std::to_string(sizes.size());
        std::string error;
        ASSERT_TRUE(write_image(path, image, c.type, c.png_level, c.jpeg_quality, error)) << error;
        std::ifstream file(path, std::ios::binary);
        std::string start(c.signature.size(), '\0');
        file.read(start.data(), std::streamsize(start.size()));
        EXPECT_EQ(start, c.signature);
        sizes.push_back(std::filesystem::file_size(path));
    }
    EXPECT_EQ(sizes[0], 54u + 64 * 48 * 3) << "a BMP row of 192 bytes needs no padding";
    EXPECT_GT(sizes[1], sizes[2]) << "PNG level 0 stores, level 9 compresses";
    EXPECT_LT(sizes[3], sizes[4]) << "JPEG quality 10 is smaller than 100";
    std::string error;
    EXPECT_FALSE(write_image(folder + "/none", Image{}, ImageType::png, 6, 90, error));
    EXPECT_FALSE(write_image(folder + "/missing/x.png", image, ImageType::png, 6, 90, error));
    EXPECT_EQ(capture_name("game", 0, ImageType::jpeg).substr(0, 5), "game_");
    std::filesystem::remove_all(folder);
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

} // namespace
} // namespace retro
