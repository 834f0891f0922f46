// SPDX-License-Identifier: MIT
// What a screen reader hears of the settings dialogs. Buttons, check boxes and tabs are named by
// their own texts; these are the controls whose meaning the eye takes from around them.
#include "settingsdialog/env_config_form.h"
#include "settingsdialog/hotkey_button.h"
#include "settingsdialog/ss_config_form.h"

#include "platform/accessible_names.h"

#include <QCheckBox>
#include <QGroupBox>
#include <array>

namespace kroui {
namespace {

constexpr std::array<platform::AccessibleNameRow, 4> EnvConfigNames{{
    {"Tab", "設定ページ"},
    {"JoypadTab", "ゲームパッドの選択"},
    {"GraphicsFullscreenModeComboBox", "フルスクリーン時の画面モード"},
    {"SoundSourceMidiDeviceComboBox", "MIDI音源のデバイス"},
}};

constexpr std::array<platform::LabelRow, 2> EnvConfigLabels{{
    {"ScreenCaptureShortcutLabel", "ScreenCaptureHotkey"},
    {"ScreenCapturePathLabel", "ScreenCapturePathTextBox"},
}};

constexpr std::array<platform::LabelRow, 2> StillImageLabels{{
    {"PngCmpLvLabel", "PngCmpLvTrackBar"},
    {"JpegQuoLabel", "JpegQuoTrackBar"},
}};

// Logical gamepad buttons: up, down, left, right, 1..6.
constexpr std::array<const char*, 10> JoypadKeyNames{
    "上", "下", "左", "右", "ボタン1", "ボタン2", "ボタン3", "ボタン4", "ボタン5", "ボタン6",
};

} // namespace

void EnvConfigForm::NameControls() {
    platform::NameChildren(this, EnvConfigNames);
    platform::LabelChildren(this, EnvConfigLabels);
    for (std::size_t digit = 0; digit < TenkeyAssignButtons.size(); ++digit)
        TenkeyAssignButtons[digit]->AccessibleKey(QStringLiteral("テンキー %1").arg(digit));
    for (std::size_t index = 0; index < JoypadAssignButtons.size(); ++index)
        JoypadAssignButtons[index]->AccessibleKey(
            QStringLiteral("ゲームパッド%1 %2")
                .arg(index / JoypadKeyNames.size() + 1)
                .arg(QString::fromUtf8(JoypadKeyNames[index % JoypadKeyNames.size()])));
    // The switches are numbered by the captions under them.
    for (std::size_t bank = 0; bank < DipCheckBox.size(); ++bank)
        for (std::size_t bit = 0; bit < DipCheckBox[bank].size(); ++bit)
            DipCheckBox[bank][bit]->setAccessibleName(
                QStringLiteral("%1 スイッチ%2").arg(DipSwitchGroup[bank]->title()).arg(bit + 1));
}

void SSConfigForm::NameControls() {
    platform::LabelChildren(this, StillImageLabels);
}

} // namespace kroui
