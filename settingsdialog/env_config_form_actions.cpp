// SPDX-License-Identifier: MIT
// Page resets and the actions that reach outside the dialog: the volume mixer, quick-save
// confirmation and erase, the still-image options, the capture folder, Print Screen.
#include "events/events.h"
#include "platform/folder_chooser.h"
#include "platform/message_box.h"
#include "platform/modal_loop.h"
#include "platform/shell.h"
#include "platform/virtual_keys.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_form.h"
#include "settingsdialog/env_config_rules.h"
#include "settingsdialog/hotkey_button.h"
#include "settingsdialog/ss_config_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

namespace kroui {
namespace {

constexpr std::uint32_t ResetCaptureKey = vk::Snapshot; // Print Screen alone

bool AskYesNo(QWidget* owner, const QString& text) {
    return platform::AskYesNo(owner, text, QStringLiteral("確認"), QMessageBox::Warning) ==
           platform::Reply::Yes;
}

void SelectFirst(QComboBox* list) {
    if (list->count() > 0)
        list->setCurrentIndex(0);
}

} // namespace

// The declared settings of a page go back to their reset values (settings/env_config.h); the
// texts and keys take theirs here.
void EnvConfigForm::ResetSystemButton_Click() {
    ResetDeclared(&EnvConfigForm::SystemPage);
}

// The first mode.
void EnvConfigForm::ResetGraphicsButton_Click() {
    ResetDeclared(&EnvConfigForm::GraphicsPage);
}

void EnvConfigForm::ResetSoundButton_Click() {
    ResetDeclared(&EnvConfigForm::SoundPage);
    SelectFirst(SoundSourceMidiDeviceComboBox);
}

void EnvConfigForm::ResetJoypadButton_Click() {
    ResetDeclared(&EnvConfigForm::JoypadPage);
    ResetAllJoypadButton(JoypadAssignButtons);
}

void EnvConfigForm::ResetMiscButton_Click() {
    // setChecked is not a click: the quick-save box asks no question.
    ResetDeclared(&EnvConfigForm::MiscPage);
    ScreenCaptureHotkey->Hotkey(ResetCaptureKey);
    ScreenCapturePathTextBox->setText(envconfig::DefaultCaptureFolder(
        platform::DocumentsFolder(), m_Store.Title().value_or(QString())));
}

void EnvConfigForm::SoundVolumeButton_Click() {
    if (platform::StartFirstProgram(m_VolumeMixerPrograms))
        return;
    platform::ShowError(this,
                        QStringLiteral("ボリュームコントロール(音量ミキサ)を起動できませんでした"),
                        QStringLiteral("エラー"));
}

void EnvConfigForm::EnableQuickSaveCheckBox_Click() {
    if (!EnableQuickSaveCheckBox->isChecked())
        return;
    const bool midi = m_Store.SoundSourceMidiDeviceNameList().has_value();
    const QString text =
        midi ? QStringLiteral("クイックセーブ機能を有効にした後に発生した問題は、\nサポート対象外と"
                              "なります。\nまた、MIDIを使用した場合音楽が一時的に正常に再生されま"
                              "せん。\nそれでもよろしいですか?")
             : QStringLiteral("クイックセーブ機能を有効にした後に発生した問題は、\nサポート対象外と"
                              "なります。\nそれでもよろしいですか?");
    if (!AskYesNo(this, text))
        EnableQuickSaveCheckBox->setChecked(false);
}

void EnvConfigForm::ResetQuickSaveButton_Click() {
    if (AskYesNo(this, QStringLiteral("クイックセーブをすべて消去します。\nよろしいですか?")))
        events::QuickSaveErase();
}

void EnvConfigForm::ScreenCaptureConfigButton_Click() {
    platform::RunModal(*ScreenCaptureOptCfg);
}

void EnvConfigForm::ScreenCapturePathButton_Click() {
    QLineEdit* box = ScreenCapturePathTextBox;
    platform::ChooseFolder(this, QStringLiteral("保存先を選択してください"), box->text(), box,
                           [box](const QString& folder) { box->setText(folder); });
}

void EnvConfigForm::PressPrintScreenKey() {
    if (ScreenCaptureHotkey && ScreenCaptureHotkey->hasFocus())
        ScreenCaptureHotkey->PressPrintScreenKey();
}

} // namespace kroui
