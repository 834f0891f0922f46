// SPDX-License-Identifier: MIT
#include "settings/env_config.h"

#include <kroui/kroui.h>

#include <algorithm>

namespace kroui {
namespace {

// Holds the settings store's checked writes and its defaults. The constructor runs Init(), which
// sends every declared initial value through that setting's own setter, so defaults pass the same
// checks as later writes. An empty name or list, too high a sound quality or a position outside a
// table leaves the store as it was, whereas a PNG or JPEG option above its limit is lowered to it.
constexpr int QualityLimit = KROLIB_UI_SOUND_QUALITY_HIGH + 1; // values from here on are ignored
constexpr EnvConfig::Option PngLimit = KROLIB_UI_PNG_LEVEL_MAX;
constexpr EnvConfig::Option JpegLimit = KROLIB_UI_JPEG_QUALITY_MAX;

// A list can be replaced but never emptied: an empty first entry keeps the old one, and an
// empty entry ends the list.
void SetList(EnvConfig::List& list, const QStringList& entries) {
    // QString() equals any empty string, null or not. The entries A, B, "", C are stored as A, B.
    const auto end = std::find(entries.begin(), entries.end(), QString());
    if (end == entries.begin())
        return;
    list = QStringList(entries.begin(), end);
}

// Names and folders are never stored empty.
void SetNonEmpty(EnvConfig::Text& text, const QString& value) {
    if (!value.isEmpty())
        text = value;
}

// N comes from the table itself, so a row added to a list in the header is applied without a
// change here. Each row needs a setter; its getter may be null, as FDEnable's is.
template <typename T, std::size_t N>
void ApplyInitial(EnvConfig& store, const Setting<T>* const (&settings)[N]) {
    for (const Setting<T>* s : settings)
        (store.*s->set)(s->initial);
}

} // namespace

EnvConfig::EnvConfig() {
    Init();
}

// Called again later, this resets the declared settings and the two flags below only. The title,
// lists, names, folders, ten-key codes, joypad assignments and DIP masks and values keep what they
// hold.
void EnvConfig::Init() {
    ApplyInitial(*this, setting::Flags);
    ApplyInitial(*this, setting::Numbers);
    ApplyInitial(*this, setting::Codes);
    // Offered until the host says otherwise.
    Sound.Source.DisableBeep = false;
    Misc.HideQuickSave = false;
}

void EnvConfig::FullScreenModeList(const QStringList& list) {
    SetList(Graphics.FullScreenModeList, list);
}

void EnvConfig::SoundQuality(int quality) {
    if (quality < QualityLimit)
        Sound.Quality = quality;
}

void EnvConfig::SoundSourceMidiDeviceNameList(const QStringList& list) {
    SetList(Sound.Source.MidiDeviceNameList, list);
}

void EnvConfig::SoundSourceMidiDeviceName(const QString& name) {
    SetNonEmpty(Sound.Source.MidiDeviceName, name);
}

void EnvConfig::Tenkey(int keyNum, KeyCode keyCode) {
    if (keyNum >= 0 && keyNum < TenkeyCount)
        TenkeyCodes[static_cast<std::size_t>(keyNum)] = keyCode;
}

EnvConfig::KeyCode EnvConfig::Tenkey(int keyNum) const {
    // An outside number reads 0, the same as a key that was never set.
    return keyNum >= 0 && keyNum < TenkeyCount ? TenkeyCodes[static_cast<std::size_t>(keyNum)] : 0;
}

EnvConfig::JoypadAssign* EnvConfig::Assign(int joypadNum, int buttonNum) {
    if (joypadNum < 0 || joypadNum >= JoypadCount || buttonNum < 0 ||
        buttonNum >= JoypadButtonCount)
        return nullptr;
    // Points into the store itself, so a write through it changes the setting.
    return &Joypads
                .Assign[static_cast<std::size_t>(joypadNum)][static_cast<std::size_t>(buttonNum)];
}

const EnvConfig::JoypadAssign* EnvConfig::Assign(int joypadNum, int buttonNum) const {
    // Reuses the range check of the other overload, which modifies nothing; the result is const
    // again on return.
    return const_cast<EnvConfig*>(this)->Assign(joypadNum, buttonNum);
}

// An address outside the table writes nothing and reads 0.
void EnvConfig::SetAssign(int joypadNum, int buttonNum, std::uint32_t JoypadAssign::*field,
                          std::uint32_t value) {
    // The member pointer picks Type, Option1 or Option2, so one range check serves all three.
    if (JoypadAssign* assign = Assign(joypadNum, buttonNum))
        assign->*field = value;
}

std::uint32_t EnvConfig::GetAssign(int joypadNum, int buttonNum,
                                   std::uint32_t JoypadAssign::*field) const {
    const JoypadAssign* assign = Assign(joypadNum, buttonNum);
    return assign ? assign->*field : 0;
}

void EnvConfig::ScreenCapturePngOption(Option option) {
    // Option is unsigned, so -1 converted to it is 4294967295 and is stored as the limit.
    Misc.ScreenCapture.File.PngOption = option >= PngLimit ? PngLimit : option;
}

void EnvConfig::ScreenCaptureJpegOption(Option option) {
    Misc.ScreenCapture.File.JpegOption = option >= JpegLimit ? JpegLimit : option;
}

void EnvConfig::ScreenCapturePath(const QString& path) {
    SetNonEmpty(Misc.ScreenCapture.Path, path);
}

void EnvConfig::MovieCapturePath(const QString& path) {
    SetNonEmpty(Misc.MovieCapture.Path, path);
}

} // namespace kroui
