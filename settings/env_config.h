// SPDX-License-Identifier: MIT
// EnvConfig: the in-memory record of every setting the host and the dialogs exchange, and below
// it the declaration of each number and switch among them.
#pragma once

#include <kroui/kroui.h>

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace kroui {

class EnvConfig {
public:
    using KeyCode = std::uint32_t;
    using Option = std::uint32_t;
    using Text = std::optional<QString>;     // none until the host supplies one
    using List = std::optional<QStringList>; // none, or never empty

    struct JoypadAssign {
        std::uint32_t Type = 0; // KROLIB_UI_ASSIGN_TYPE_VALUE
        Option Option1 = 0;
        Option Option2 = 0;
    };

    static constexpr int TenkeyCount = 10;
    static constexpr int JoypadCount = 2;
    static constexpr int JoypadButtonCount = 10;

    EnvConfig();

    void Init();

    void Title(const QString& title) { Window.Title = title; }
    const Text& Title() const { return Window.Title; }

    void BackgroundRun(bool enable) { System.BackgroundRun = enable; }
    bool BackgroundRun() const { return System.BackgroundRun; }
    void ResetFDSelect(bool enable) { System.ResetFDSelect = enable; }
    bool ResetFDSelect() const { return System.ResetFDSelect; }
    void FDEnable(bool enable) { System.isFDEnabled = enable; }
    bool isFDEnabled() const { return System.isFDEnabled; }

    void FullScreenModeList(const QStringList& list);
    const List& FullScreenModeList() const { return Graphics.FullScreenModeList; }
    void FullScreenMode(int mode) { Graphics.FullScreenMode = mode; }
    int FullScreenMode() const { return Graphics.FullScreenMode; }

    void SoundQuality(int quality);
    int SoundQuality() const { return Sound.Quality; }
    void SoundSourceBeep(bool enable) { Sound.Source.Beep = enable; }
    bool SoundSourceBeep() const { return Sound.Source.Beep; }
    void SoundSourceFM(bool enable) { Sound.Source.FM = enable; }
    bool SoundSourceFM() const { return Sound.Source.FM; }
    void SoundSourceMidi(bool enable) { Sound.Source.Midi = enable; }
    bool SoundSourceMidi() const { return Sound.Source.Midi; }
    // Whether the host offers the beep source at all (false hides its box), not the switch
    // SoundSourceBeep above; the host's item sets it to "unavailable" only.
    void SetSoundSourceBeep(bool enable) { Sound.Source.DisableBeep = !enable; }
    bool DisableSoundSourceBeep() const { return Sound.Source.DisableBeep; }
    void SoundSourceMidiDeviceNameList(const QStringList& list);
    const List& SoundSourceMidiDeviceNameList() const { return Sound.Source.MidiDeviceNameList; }
    // The dialog keeps its own text as the player saw it even where the host's codeset lacks a
    // character, so that the next Apply finds nothing changed.
    void SoundSourceMidiDeviceName(const QString& name);
    const Text& SoundSourceMidiDeviceName() const { return Sound.Source.MidiDeviceName; }
    void SoundFddSeek(bool enable) { Sound.FddSeek = enable; }
    bool SoundFddSeek() const { return Sound.FddSeek; }

    void Tenkey(int keyNum, KeyCode keyCode);
    KeyCode Tenkey(int keyNum) const;

    void Joypad(bool enable) { Joypads.Enable = enable; }
    bool Joypad() const { return Joypads.Enable; }
    void JoypadNum(int num) { Joypads.Num = num; }
    int JoypadNum() const { return Joypads.Num; }
    void JoypadButtons(int buttons) { Joypads.Buttons = buttons; }
    int JoypadButtons() const { return Joypads.Buttons; }
    void JoypadAssignType(int joypadNum, int buttonNum, std::uint32_t assignType) {
        SetAssign(joypadNum, buttonNum, &JoypadAssign::Type, assignType);
    }
    std::uint32_t JoypadAssignType(int joypadNum, int buttonNum) const {
        return GetAssign(joypadNum, buttonNum, &JoypadAssign::Type);
    }
    void JoypadAssignOption1(int joypadNum, int buttonNum, Option assignOpt1) {
        SetAssign(joypadNum, buttonNum, &JoypadAssign::Option1, assignOpt1);
    }
    Option JoypadAssignOption1(int joypadNum, int buttonNum) const {
        return GetAssign(joypadNum, buttonNum, &JoypadAssign::Option1);
    }
    void JoypadAssignOption2(int joypadNum, int buttonNum, Option assignOpt2) {
        SetAssign(joypadNum, buttonNum, &JoypadAssign::Option2, assignOpt2);
    }
    Option JoypadAssignOption2(int joypadNum, int buttonNum) const {
        return GetAssign(joypadNum, buttonNum, &JoypadAssign::Option2);
    }

    void HideQuickSave(bool enable) { Misc.HideQuickSave = enable; }
    bool HideQuickSave() const { return Misc.HideQuickSave; }
    void QuickSave(bool enable) { Misc.QuickSave = enable; }
    bool QuickSave() const { return Misc.QuickSave; }

    void ScreenCaptureKeyCode(KeyCode keyCode) { Misc.ScreenCapture.ShortCut = keyCode; }
    KeyCode ScreenCaptureKeyCode() const { return Misc.ScreenCapture.ShortCut; }
    void ScreenCaptureFileType(int fileType) { Misc.ScreenCapture.File.Type = fileType; }
    int ScreenCaptureFileType() const { return Misc.ScreenCapture.File.Type; }
    void ScreenCapturePngOption(Option option);
    Option ScreenCapturePngOption() const { return Misc.ScreenCapture.File.PngOption; }
    void ScreenCaptureJpegOption(Option option);
    Option ScreenCaptureJpegOption() const { return Misc.ScreenCapture.File.JpegOption; }
    void ScreenCapturePath(const QString& path);
    const Text& ScreenCapturePath() const { return Misc.ScreenCapture.Path; }

    void MovieCaptureResize(bool enable) { Misc.MovieCapture.Resize = enable; }
    bool MovieCaptureResize() const { return Misc.MovieCapture.Resize; }
    void MovieCaptureWidth(int width) { Misc.MovieCapture.Width = width; }
    int MovieCaptureWidth() const { return Misc.MovieCapture.Width; }
    void MovieCaptureHeight(int height) { Misc.MovieCapture.Height = height; }
    int MovieCaptureHeight() const { return Misc.MovieCapture.Height; }
    void MovieCaptureKeyCode(KeyCode keyCode) { Misc.MovieCapture.ShortCut = keyCode; }
    KeyCode MovieCaptureKeyCode() const { return Misc.MovieCapture.ShortCut; }
    void MovieCapturePath(const QString& path);
    const Text& MovieCapturePath() const { return Misc.MovieCapture.Path; }

    void DipEnableSet(int enable) { Dip.enable = enable; }
    int DipEnableGet() const { return Dip.enable; }
    void DipMaskSet(int index, int value) { (index == 0 ? Dip.mask1 : Dip.mask2) = value; }
    int DipMaskGet(int index) const { return index == 0 ? Dip.mask1 : Dip.mask2; }
    void DipSet(int index, int value) { (index == 0 ? Dip.dip1 : Dip.dip2) = value; }
    int DipGet(int index) const { return index == 0 ? Dip.dip1 : Dip.dip2; }

private:
    struct WindowRecord {
        Text Title;
    };
    struct SystemRecord {
        bool BackgroundRun = false;
        bool ResetFDSelect = false;
        bool isFDEnabled = false;
    };
    struct GraphicsRecord {
        List FullScreenModeList;
        int FullScreenMode = 0;
    };
    struct SourceRecord {
        bool DisableBeep = false;
        bool Beep = false;
        bool FM = false;
        bool Midi = false;
        List MidiDeviceNameList;
        Text MidiDeviceName;
    };
    struct SoundRecord {
        int Quality = 0; // KROLIB_UI_SOUND_QUALITY_VALUE; a negative value may be stored
        SourceRecord Source;
        bool FddSeek = false;
    };
    struct JoypadRecord {
        bool Enable = false;
        int Num = 0;
        int Buttons = 0;
        std::array<std::array<JoypadAssign, JoypadButtonCount>, JoypadCount> Assign{};
    };
    struct FileRecord {
        int Type = 0; // KROLIB_UI_GRP_TYPE
        Option PngOption = 0;
        Option JpegOption = 0;
    };
    struct ScreenCaptureRecord {
        KeyCode ShortCut = 0;
        FileRecord File;
        Text Path;
    };
    struct MovieCaptureRecord {
        bool Resize = false;
        int Width = 0;
        int Height = 0;
        KeyCode ShortCut = 0;
        Text Path;
    };
    struct MiscRecord {
        bool HideQuickSave = false;
        bool QuickSave = false;
        ScreenCaptureRecord ScreenCapture;
        MovieCaptureRecord MovieCapture;
    };
    struct DipRecord {
        int enable = 0;
        int mask1 = 0;
        int mask2 = 0;
        int dip1 = 0;
        int dip2 = 0;
    };

    JoypadAssign* Assign(int joypadNum, int buttonNum);
    const JoypadAssign* Assign(int joypadNum, int buttonNum) const;
    void SetAssign(int joypadNum, int buttonNum, std::uint32_t JoypadAssign::*field,
                   std::uint32_t value);
    std::uint32_t GetAssign(int joypadNum, int buttonNum, std::uint32_t JoypadAssign::*field) const;

    WindowRecord Window;
    SystemRecord System;
    GraphicsRecord Graphics;
    SoundRecord Sound;
    std::array<KeyCode, TenkeyCount> TenkeyCodes{};
    JoypadRecord Joypads;
    MiscRecord Misc;
    DipRecord Dip;
};

// ---- Declared settings ----
// Every number or truth value the host and the settings dialog exchange, declared once: where
// the store keeps it, its configuration item, the value a new store gives it and the value its
// page's reset puts back. The store's Init, the configuration catalogue (get/set), the dialog's
// load, apply, reset and its configuration-changed event are all derived from these rows.
//
// A new setting is its field with getter and setter above, its item number in kroui.h, one
// declaration here with its line in the list by type, and, where the dialog shows it, its
// control's layout row naming the declaration.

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

} // namespace kroui
