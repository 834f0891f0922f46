// SPDX-License-Identifier: MIT
#include "settings/env_config.h"

#include <gtest/gtest.h>

namespace kroui {
namespace {

TEST(EnvConfig, FreshStoreHoldsTheDefaults) {
    const EnvConfig c;
    EXPECT_FALSE(c.Title());
    EXPECT_FALSE(c.BackgroundRun());
    EXPECT_FALSE(c.ResetFDSelect());
    EXPECT_TRUE(c.isFDEnabled());
    EXPECT_FALSE(c.FullScreenModeList());
    EXPECT_EQ(c.FullScreenMode(), 0);
    EXPECT_EQ(c.SoundQuality(), 3);
    EXPECT_FALSE(c.DisableSoundSourceBeep());
    EXPECT_TRUE(c.SoundSourceBeep());
    EXPECT_TRUE(c.SoundSourceFM());
    EXPECT_TRUE(c.SoundSourceMidi());
    EXPECT_FALSE(c.SoundSourceMidiDeviceNameList());
    EXPECT_FALSE(c.SoundSourceMidiDeviceName());
    EXPECT_FALSE(c.SoundFddSeek());
    for (int k = -1; k <= 10; ++k)
        EXPECT_EQ(c.Tenkey(k), 0u) << k;
    EXPECT_FALSE(c.Joypad());
    EXPECT_EQ(c.JoypadNum(), 1);
    EXPECT_EQ(c.JoypadButtons(), 2);
    for (int pad = 0; pad < 2; ++pad)
        for (int button = 0; button < 10; ++button) {
            EXPECT_EQ(c.JoypadAssignType(pad, button), 0u);
            EXPECT_EQ(c.JoypadAssignOption1(pad, button), 0u);
            EXPECT_EQ(c.JoypadAssignOption2(pad, button), 0u);
        }
    EXPECT_FALSE(c.HideQuickSave());
    EXPECT_FALSE(c.QuickSave());
    EXPECT_EQ(c.ScreenCaptureKeyCode(), 0u);
    EXPECT_EQ(c.ScreenCaptureFileType(), 0);
    EXPECT_EQ(c.ScreenCapturePngOption(), 0u);
    EXPECT_EQ(c.ScreenCaptureJpegOption(), 0u);
    EXPECT_FALSE(c.ScreenCapturePath());
    EXPECT_FALSE(c.MovieCaptureResize());
    EXPECT_EQ(c.MovieCaptureWidth(), 0);
    EXPECT_EQ(c.MovieCaptureHeight(), 0);
    EXPECT_EQ(c.MovieCaptureKeyCode(), 0u);
    EXPECT_FALSE(c.MovieCapturePath());
    EXPECT_EQ(c.DipEnableGet(), 0);
    EXPECT_EQ(c.DipMaskGet(0), 0);
    EXPECT_EQ(c.DipMaskGet(1), 0);
    EXPECT_EQ(c.DipGet(0), 0);
    EXPECT_EQ(c.DipGet(1), 0);
}

} // namespace
} // namespace kroui
