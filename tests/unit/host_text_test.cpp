// SPDX-License-Identifier: MIT
// The interface layer decodes the host's strings and turns null ones away before the store sees
// them; the store itself only keeps its rules (tested in env_config_test).
#include "api/config_dispatch.h"
#include "api/host_text.h"
#include "mainwindow/main_form.h"
#include "settings/env_config.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kroui {
namespace {

// Checks how null, empty and terminated C strings from the host are decoded, first by calling
// HostString and HostStringList directly, then through SetConfig with a real store and main form.
// SetConfig takes integers and strings through the same void* parameters, so Arg casts an integer
// to a pointer that must not be dereferenced. The tests then read the store to see what a null
// left behind.
void* Arg(std::intptr_t value) {
    return reinterpret_cast<void*>(value);
}

// An entry the decoder must never read: the list ended before it.
const char* const Unreadable = reinterpret_cast<const char*>(std::uintptr_t{1});

TEST(HostText, NullStringIsNone) {
    EXPECT_EQ(HostString(nullptr), std::nullopt);
    EXPECT_EQ(HostString(""), QString());
}

// Unreadable is address 1, so a decoder that went one entry past the end would most likely crash
// here instead of passing.
TEST(HostText, ListEndsAtNullOrEmptyAndReadsNothingAfter) {
    const char* const nullEnded[] = {"a", "b", nullptr, Unreadable};
    const char* const emptyEnded[] = {"a", "", Unreadable};
    const char* const emptyFirst[] = {"", Unreadable};
    EXPECT_EQ(HostStringList(nullEnded), (QStringList{"a", "b"}));
    EXPECT_EQ(HostStringList(emptyEnded), QStringList{"a"});
    EXPECT_EQ(HostStringList(emptyFirst), QStringList());
    EXPECT_EQ(HostStringList(nullptr), QStringList());
}

class NullHostStrings : public ::testing::Test {
protected:
    KROLIB_RESULT Set(int category, std::intptr_t item, void* arg2, void* arg3) {
        return SetConfig(store, main, category, Arg(item), arg2, arg3);
    }
    // Declared before main, which is built on it and must be destroyed first.
    EnvConfig store;
    MainForm main{store};
};

TEST_F(NullHostStrings, NullTitleIsRefusedAndKeepsTheTitle) {
    ASSERT_EQ(
        Set(KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_TITLE, const_cast<char*>("Game"), nullptr),
        KROLIB_OK);
    EXPECT_EQ(Set(KROLIB_UI_CONFIG_WINDOW, KROLIB_UI_WINDOW_TITLE, nullptr, nullptr),
              KROLIB_FAILED);
    EXPECT_EQ(store.Title(), QStringLiteral("Game"));
}

// Unlike the title, a null here reports KROLIB_OK; the store shows that it was ignored.
TEST_F(NullHostStrings, NullFoldersAndDeviceNameChangeNothing) {
    EXPECT_EQ(Set(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_PATH, nullptr, nullptr),
              KROLIB_OK);
    EXPECT_EQ(store.ScreenCapturePath(), std::nullopt);
    EXPECT_EQ(Set(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_PATH, nullptr, nullptr),
              KROLIB_OK);
    EXPECT_EQ(store.MovieCapturePath(), std::nullopt);
    // A real name goes in first, so that the null after it has something it could wrongly clear.
    Set(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, Arg(KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE),
        const_cast<char*>("Synth"));
    EXPECT_EQ(Set(KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE,
                  Arg(KROLIB_UI_SOUND_SOURCE_MIDI_DEVICE), nullptr),
              KROLIB_OK);
    EXPECT_EQ(store.SoundSourceMidiDeviceName(), QStringLiteral("Synth"));
}

} // namespace
} // namespace kroui
