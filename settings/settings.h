// SPDX-License-Identifier: MIT
// Every number or truth value the host and the settings dialog exchange, declared once: where
// the store keeps it, its configuration item, the value a new store gives it and the value its
// page's reset puts back. The store's Init, the configuration catalogue (get/set), the dialog's
// load, apply, reset and its configuration-changed event are all derived from these rows.
//
// A new setting is its field with getter and setter in EnvConfig, its item number in kroui.h,
// one declaration here and its line in the list below it, and, where the dialog shows it, its
// control's layout row naming the declaration.
#pragma once

#include "settings/env_config.h"
#include <kroui/kroui.h>

#include <cstdint>
#include <optional>
#include <span>

namespace kroui {

// A configuration item: category, item and, for the sound sources, the sub-item in Arg2.
// A category indexed by Arg1 as a whole (ten-key digit, status indicator) has AnyItem.
constexpr int AnyItem = -1;
constexpr int NoSub = -1;
struct ConfigKey {
    int category;
    int item;
    int sub = NoSub;
};

template <typename T> struct Setting {
    T (EnvConfig::*get)() const; // null: the host only sets it
    void (EnvConfig::*set)(T);
    ConfigKey key;
    T initial{};
    // Where the page's reset differs from a new store's value, as the dialog documents it.
    std::optional<T> reset{};

    constexpr T ResetValue() const { return reset.value_or(initial); }
};

namespace setting {

using E = EnvConfig;
using Flag = Setting<bool>;
using Number = Setting<int>;
using Code = Setting<std::uint32_t>;

// The system page's reset turns both switches on.
inline constexpr Flag BackgroundRun{&E::BackgroundRun,
                                    &E::BackgroundRun,
                                    {KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_BACKGROUND_RUN},
                                    false,
                                    true};
inline constexpr Flag ResetFDSelect{&E::ResetFDSelect,
                                    &E::ResetFDSelect,
                                    {KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_RESET_FD_SELECT},
                                    false,
                                    true};
inline constexpr Flag FDEnable{
    nullptr, &E::FDEnable, {KROLIB_UI_CONFIG_SYSTEM, KROLIB_UI_SYSTEM_FD_ENABLE}, true};

inline constexpr Number FullScreenMode{
    &E::FullScreenMode,
    &E::FullScreenMode,
    {KROLIB_UI_CONFIG_GRAPHICS, KROLIB_UI_GRAPHICS_FULLSCREEN_MODE},
    0};

inline constexpr Number SoundQuality{&E::SoundQuality,
                                     &E::SoundQuality,
                                     {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_QUALITY},
                                     KROLIB_UI_SOUND_QUALITY_HIGH};
inline constexpr Flag SoundSourceBeep{
    &E::SoundSourceBeep,
    &E::SoundSourceBeep,
    {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_BEEP},
    true};
inline constexpr Flag SoundSourceFM{
    &E::SoundSourceFM,
    &E::SoundSourceFM,
    {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_FM},
    true};
inline constexpr Flag SoundSourceMidi{
    &E::SoundSourceMidi,
    &E::SoundSourceMidi,
    {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_SOURCE, KROLIB_UI_SOUND_SOURCE_MIDI},
    true};
inline constexpr Flag SoundFddSeek{
    &E::SoundFddSeek, &E::SoundFddSeek, {KROLIB_UI_CONFIG_SOUND, KROLIB_UI_SOUND_FDDSEEK}, false};

inline constexpr Flag Joypad{
    &E::Joypad, &E::Joypad, {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_ENABLE}, false};
inline constexpr Number JoypadNum{
    &E::JoypadNum, &E::JoypadNum, {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_NUM}, 1};
inline constexpr Number JoypadButtons{
    &E::JoypadButtons, &E::JoypadButtons, {KROLIB_UI_CONFIG_JOYPAD, KROLIB_UI_JOYPAD_BUTTONS}, 2};

inline constexpr Flag QuickSave{
    &E::QuickSave, &E::QuickSave, {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_QUICKSAVE}, false};
// The misc page's reset chooses PNG at level 6 and JPEG at quality 80, and Print Screen as the
// capture key (a key code, so the dialog's own, beside its hotkey box).
inline constexpr Code ScreenCaptureKeyCode{
    &E::ScreenCaptureKeyCode,
    &E::ScreenCaptureKeyCode,
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_KEY},
    0};
inline constexpr Number ScreenCaptureFileType{
    &E::ScreenCaptureFileType,
    &E::ScreenCaptureFileType,
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_TYPE},
    KROLIB_UI_GRP_BMP,
    KROLIB_UI_GRP_PNG};
inline constexpr Code ScreenCapturePngOption{
    &E::ScreenCapturePngOption,
    &E::ScreenCapturePngOption,
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_PNG},
    0,
    6};
inline constexpr Code ScreenCaptureJpegOption{
    &E::ScreenCaptureJpegOption,
    &E::ScreenCaptureJpegOption,
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_JPEG},
    0,
    80};
inline constexpr Code MovieCaptureKeyCode{&E::MovieCaptureKeyCode,
                                          &E::MovieCaptureKeyCode,
                                          {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_KEY},
                                          0};
inline constexpr Flag MovieCaptureResize{
    &E::MovieCaptureResize,
    &E::MovieCaptureResize,
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_RESIZE},
    false};
inline constexpr Number MovieCaptureWidth{
    &E::MovieCaptureWidth,
    &E::MovieCaptureWidth,
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_WIDTH},
    0};
inline constexpr Number MovieCaptureHeight{
    &E::MovieCaptureHeight,
    &E::MovieCaptureHeight,
    {KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_HEIGHT},
    0};

inline constexpr Number DipEnable{
    &E::DipEnableGet, &E::DipEnableSet, {KROLIB_UI_CONFIG_DIPSWITCH, KROLIB_UI_DIP_ENABLE}, 0};

// Every declaration above, by type.
inline constexpr const Flag* Flags[] = {
    &BackgroundRun,   &ResetFDSelect, &FDEnable, &SoundSourceBeep, &SoundSourceFM,
    &SoundSourceMidi, &SoundFddSeek,  &Joypad,   &QuickSave,       &MovieCaptureResize,
};
inline constexpr const Number* Numbers[] = {
    &FullScreenMode,        &SoundQuality,      &JoypadNum,          &JoypadButtons,
    &ScreenCaptureFileType, &MovieCaptureWidth, &MovieCaptureHeight, &DipEnable,
};
inline constexpr const Code* Codes[] = {
    &ScreenCaptureKeyCode,
    &ScreenCapturePngOption,
    &ScreenCaptureJpegOption,
    &MovieCaptureKeyCode,
};

} // namespace setting

// Gives every declared setting the value a new store has.
void ApplyInitialValues(EnvConfig& store);

} // namespace kroui
