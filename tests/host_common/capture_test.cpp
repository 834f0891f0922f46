// SPDX-License-Identifier: MIT
// The capture hotkeys, folders and still images, and the notes on settings a host cannot use.
#include "capture.h"
#include "capture_keys.h"
#include "capture_settings.h"
#include "unused_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace host_common {
namespace {

// Checks the capture helpers without the real library. Where a helper needs the store, the test
// fills in only GetConfig of a KrouiApi with folder_store or format_store, which answer from the
// file-scope held_folder and held_type; a test sets these before it calls the helper. The other
// tests work on plain values or on real files in temporary folders, which they remove on their
// last line.
TEST(CaptureKeysTest, AHotkeyIsItsKeyWithExactlyItsModifiers) {
    constexpr uint32_t f12 = 0x7B;
    struct Case {
        uint32_t hotkey, key;
        // The members stand in the order Shift, Ctrl, Alt: the SHIFT | ALT row holds {true, false,
        // true} and the Ctrl rows {false, true, false}.
        Modifiers held;
        bool is;
    };
    const Case cases[] = {
        {default_still_key, f12, {false, true, false}, true},
        {default_still_key, f12, {false, false, false}, false}, // Ctrl is not held
        {default_still_key, f12, {true, true, false}, false},   // Shift is held besides
        {default_still_key, 0x7A, {false, true, false}, false},
        {KROLIB_UI_HOTKEY_SHIFT | KROLIB_UI_HOTKEY_ALT | 'P', 'P', {true, false, true}, true},
        {'P', 'P', {}, true}, // a key alone
        // No key: 0 while the dialog is open, or modifiers alone; never matched.
        {0, 0, {}, false},
        {KROLIB_UI_HOTKEY_CTRL, 0, {false, true, false}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_hotkey(c.hotkey, c.key, c.held), c.is) << std::hex << c.hotkey << " " << c.key;
}

// follow returns true when the item is one of the two hotkeys and takes over its value, 0
// included. The PNG level returns false and must leave both keys alone: still is 0 afterwards, not
// 9.
TEST(CaptureKeysTest, TheStoreReportsTheirChanges) {
    CaptureKeys keys;
    EXPECT_EQ(keys.still, default_still_key);
    EXPECT_EQ(keys.movie, default_movie_key);
    EXPECT_TRUE(keys.follow(KROLIB_UI_MISC_SCREENCAPTURE_KEY, 0)); // the dialog is open
    EXPECT_TRUE(keys.follow(KROLIB_UI_MISC_MOVIECAPTURE_KEY, KROLIB_UI_HOTKEY_ALT | 'M'));
    EXPECT_FALSE(keys.follow(KROLIB_UI_MISC_SCREENCAPTURE_PNG, 9));
    EXPECT_EQ(keys.still, 0u);
    EXPECT_EQ(keys.movie, KROLIB_UI_HOTKEY_ALT | 'M');
}

TEST(UnusedSettingsTest, EachIsSaidOnce) {
    UnusedSettings unused("kroui-test", "the machine");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(unused.note("DIP switches"));
    EXPECT_FALSE(unused.note("DIP switches"));
    EXPECT_TRUE(unused.note("The full-screen mode"));
    std::fflush(stdout);
    // The constructor's first string is the prefix of each line and its second names what lacks
    // the counterpart. Three notes give two lines, as the repeated one prints nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "kroui-test: DIP switches has no counterpart in the machine; stored, not used\n"
              "kroui-test: The full-screen mode has no counterpart in the machine; stored, not "
              "used\n");
}

// A store that holds one capture folder.
std::string held_folder;

KROLIB_RESULT KROUI_CALL folder_store(KROLIB_UI_CONFIG category, void* item, void* text,
                                      void* size) {
    // The buffer size travels as a number inside the last pointer. A text as long as the buffer is
    // refused because strcpy also writes the closing zero: 64 bytes hold at most 63 characters.
    if (category != KROLIB_UI_CONFIG_MISC || intptr_t(item) != KROLIB_UI_MISC_MOVIECAPTURE_PATH ||
        held_folder.size() >= size_t(intptr_t(size)))
        return KROLIB_FAILED;
    std::strcpy(static_cast<char*>(text), held_folder.c_str());
    return KROLIB_OK;
}

TEST(CaptureFoldersTest, TheStoresFolderIsMadeWhereItIsMissing) {
    // A writable array, not a pointer to a literal, because mkdtemp replaces the six X in place.
    char base[] = "/tmp/kroui_capture_XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    KrouiApi ui{};
    ui.GetConfig = folder_store;
    // Two levels are missing below base, one with a name outside ASCII, so capture_folder has to
    // create the whole path and not just its last part.
    held_folder = std::string(base) + "/ゲーム/movies";
    EXPECT_EQ(capture_folder(ui, KROLIB_UI_MISC_MOVIECAPTURE_PATH), held_folder);
    EXPECT_TRUE(std::filesystem::is_directory(held_folder));
    EXPECT_EQ(capture_folder(ui, KROLIB_UI_MISC_MOVIECAPTURE_PATH), held_folder); // already there
    EXPECT_EQ(capture_folder(ui, KROLIB_UI_MISC_SCREENCAPTURE_PATH), ""); // the store has none
    // Here the store succeeds with an empty text, while in the line above it fails; both must come
    // back as an empty string.
    held_folder.clear();
    EXPECT_EQ(capture_folder(ui, KROLIB_UI_MISC_MOVIECAPTURE_PATH), "");
    std::filesystem::remove_all(base);
}

// A store that holds the chosen still-image format.
int32_t held_type = 0;

KROLIB_RESULT KROUI_CALL format_store(KROLIB_UI_CONFIG category, void* item, void* value, void*) {
    if (category != KROLIB_UI_CONFIG_MISC)
        return KROLIB_FAILED;
    // Items other than the type and the PNG level get 35, which the test expects to find as the
    // JPEG quality.
    const intptr_t which = intptr_t(item);
    *static_cast<int32_t*>(value) = which == KROLIB_UI_MISC_SCREENCAPTURE_TYPE  ? held_type
                                    : which == KROLIB_UI_MISC_SCREENCAPTURE_PNG ? 9
                                                                                : 35;
    return KROLIB_OK;
}

TEST(CaptureFoldersTest, TheChosenFormatIsReadFromTheStore) {
    KrouiApi ui{};
    ui.GetConfig = format_store;
    const std::pair<int32_t, ImageType> types[] = {
        {KROLIB_UI_GRP_BMP, ImageType::bmp},
        {KROLIB_UI_GRP_PNG, ImageType::png},
        {KROLIB_UI_GRP_JPEG, ImageType::jpeg},
        {7, ImageType::png}, // not a format: the default
    };
    for (const auto& [held, type] : types) {
        held_type = held;
        const StillFormat format = still_format(ui);
        EXPECT_EQ(format.type, type) << held;
        // The level and the quality are read whatever the type is, so a BMP format carries 9 and
        // 35 too.
        EXPECT_EQ(format.png_level, 9);
        EXPECT_EQ(format.jpeg_quality, 35);
    }
}

// The desktop's user folders are read once a process: this is the only test that asks.
TEST(CaptureFoldersTest, DefaultsAreTheHostsOwnInThePlayersFolders) {
    char base[] = "/tmp/kroui_home_XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    const std::string home = base;
    std::filesystem::create_directories(home + "/.config");
    // The stream is a temporary, closed at the end of this statement, so the line is on disk
    // before anything reads it. $HOME stays unexpanded in the file; the expected path below shows
    // that the reader puts the home folder in its place.
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/写真\"\n";
    // Both variables must be set before the first default_capture_folder call, since later changes
    // would not be seen.
    setenv("HOME", base, 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    EXPECT_EQ(default_capture_folder(UserFolder::pictures, "kroui-msx"), home + "/写真/kroui-msx");
    // The desktop names no videos folder: the home folder stands in.
    EXPECT_EQ(default_capture_folder(UserFolder::videos, "kroui-retro"), home + "/kroui-retro");
    std::filesystem::remove_all(base);
}

TEST(StillImages, EachFormatIsWrittenWithItsOptions) {
    // The process number keeps test runs that go on at the same time out of each other's folder.
    const std::string folder =
        ::testing::TempDir() + "kroui-retro-stills-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    Image image{64, 48, std::vector<uint8_t>(64 * 48 * 3)};
    // The values run from 0 to 250 and repeat every 251 bytes (i = 36 gives 252 % 251 = 1). A row
    // is 192 bytes, so neighbouring rows differ, yet the repetition leaves PNG level 9 something
    // to compress.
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
        // The count of sizes so far, 0 to 4, is the file name. It has no extension, so the format
        // can come only from c.type.
        const std::string path = folder + "/" + std::to_string(sizes.size());
        std::string error;
        ASSERT_TRUE(write_image(path, image, c.type, c.png_level, c.jpeg_quality, error)) << error;
        std::ifstream file(path, std::ios::binary);
        // Starts as zero bytes of the signature's length, so a file that is too short fails the
        // comparison.
        std::string start(c.signature.size(), '\0');
        file.read(start.data(), std::streamsize(start.size()));
        EXPECT_EQ(start, c.signature);
        sizes.push_back(std::filesystem::file_size(path));
    }
    // The sizes follow the order of the cases: 0 is the BMP, 1 and 2 the PNGs, 3 and 4 the JPEGs.
    // BMP rows are padded to a multiple of 4 bytes and 64 * 3 = 192 already is one, which makes 54
    // + 9216 = 9270 bytes.
    EXPECT_EQ(sizes[0], 54u + 64 * 48 * 3) << "a BMP row of 192 bytes needs no padding";
    EXPECT_GT(sizes[1], sizes[2]) << "PNG level 0 stores, level 9 compresses";
    EXPECT_LT(sizes[3], sizes[4]) << "JPEG quality 10 is smaller than 100";
    std::string error;
    // An image without pixels is refused, and so is a path in a folder that does not exist: unlike
    // capture_folder, write_image does not create it.
    EXPECT_FALSE(write_image(folder + "/none", Image{}, ImageType::png, 6, 90, error));
    EXPECT_FALSE(write_image(folder + "/missing/x.png", image, ImageType::png, 6, 90, error));
    EXPECT_EQ(capture_name("game", 0, ImageType::jpeg).substr(0, 5), "game_");
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace host_common
