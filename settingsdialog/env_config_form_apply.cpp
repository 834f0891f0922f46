// SPDX-License-Identifier: MIT
// Opening and closing the dialog: the assignment buttons, the polling timer and the capture
// hotkey put in place, the pages adapted to what the host offers, the capture hotkeys reported
// off and back on, and the buttons that end or apply it (the rows that load and apply each
// setting are in env_config_rows.cpp).
#include "events/events.h"
#include "input/joypad_polling.h"
#include "input/sdl_joystick_source.h"
#include "platform/shell.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_form.h"
#include "settingsdialog/env_config_rules.h"
#include "settingsdialog/env_config_switch.h"
#include "settingsdialog/hotkey_button.h"
#include "settingsdialog/ss_config_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace kroui {
namespace {

constexpr int PollingIntervalMs = 16;

// Copies what the layout fixed for a placeholder onto the control that takes its place. The
// placeholder goes away rather than hiding: thirty idle widgets would slow every opening.
void TakePlace(QWidget* control, QPushButton*& placeholder) {
    control->setObjectName(placeholder->objectName());
    control->setFont(placeholder->font());
    control->setGeometry(placeholder->geometry());
    control->setFocusPolicy(placeholder->focusPolicy());
    QWidget::setTabOrder(placeholder, control);
    delete placeholder;
    placeholder = nullptr;
}

} // namespace

EnvConfigForm::EnvConfigForm(QWidget* owner, EnvConfig& store)
    : QDialog(owner), m_Store(store), m_VolumeMixerPrograms(platform::VolumeMixerPrograms()) {
    InitializeComponent();
    Init();
    NameControls();
}

EnvConfigForm::EnvConfigForm(QWidget* owner, EnvConfig& store, LayoutOnly)
    : QDialog(owner), m_Store(store) {
    InitializeComponent();
}

EnvConfigForm::~EnvConfigForm() = default;

std::array<QRadioButton*, 4> EnvConfigForm::SoundQualityButtons() const {
    return {SoundQualityNoneRadioButton, SoundQualityLowRadioButton, SoundQualityMiddleRadioButton,
            SoundQualityHighRadioButton};
}

void EnvConfigForm::Init() {
    connect(Tab, &QTabWidget::currentChanged, this, &EnvConfigForm::Tab_SelectedIndex);
    // What the host supports shapes the dialog before any value goes in.
    ResetFDSelectCheckBox->setEnabled(m_Store.isFDEnabled());
    if (const auto& modes = m_Store.FullScreenModeList())
        GraphicsFullscreenModeComboBox->addItems(*modes);
    else
        GraphicsFullscreenModeComboBox->setEnabled(false);
    InitSoundPage();
    InitTenkeyButtons();
    InitJoypadButtons();
    JoypadTimer = new QTimer(this);
    connect(JoypadTimer, &QTimer::timeout, this,
            [this] { CheckJoypad(JoypadAssignButtons, Joysticks); });
    JoypadTimer->setInterval(PollingIntervalMs);
    JoypadTimer->start();
    if (m_Store.HideQuickSave()) {
        QuickSaveGroup->setEnabled(false);
        EnableQuickSaveCheckBox->setEnabled(false);
        ResetQuickSaveButton->setEnabled(false);
    }
    InitCaptureHotkey();
    ScreenCaptureOptCfg = new SSConfigForm(this);

    LoadSettings();
    // Connected after loading: only the player's click asks the question.
    connect(EnableQuickSaveCheckBox, &QCheckBox::clicked, this,
            &EnvConfigForm::EnableQuickSaveCheckBox_Click);
    CaptureHotkeysOff();
    LayoutSoundPage();
}

// The sound controls the host has no use for. The MIDI device list is filled here; the stored
// name is selected with the other values.
void EnvConfigForm::InitSoundPage() {
    if (m_Store.DisableSoundSourceBeep())
        SoundSourceBeepCheckBox->hide();
    if (const auto& devices = m_Store.SoundSourceMidiDeviceNameList()) {
        SoundSourceMidiDeviceComboBox->addItems(*devices);
    } else {
        SoundSourceMidiCheckBox->hide();
        SoundSourceMidiDeviceComboBox->hide();
    }
}

void EnvConfigForm::InitTenkeyButtons() {
    for (int d = 0; d < 10; ++d) {
        auto* button = new TenkeyButton(TenkeyGroup);
        TakePlace(button, TenkeyPlaceholder[d]);
        connect(button, &AssignButton::MouseClick, this,
                [this, button] { TenkeyButton_MouseClick(TenkeyAssignButtons, button); });
        TenkeyAssignButtons[d] = button;
        button->show();
    }
    // The keypad's tab order runs 7 8 9 / 4 5 6 / 1 2 3 / 0 like its placeholders'.
    constexpr std::array<int, 10> order{7, 8, 9, 4, 5, 6, 1, 2, 3, 0};
    for (int i = 1; i < 10; ++i)
        setTabOrder(TenkeyAssignButtons[order[i - 1]], TenkeyAssignButtons[order[i]]);
}

void EnvConfigForm::InitJoypadButtons() {
    const int faceButtons = m_Store.JoypadButtons();
    for (int pad = 0; pad < EnvConfig::JoypadCount; ++pad) {
        for (int b = 0; b < EnvConfig::JoypadButtonCount; ++b) {
            auto* button = new JoypadButton(JoypadPanel[pad]);
            TakePlace(button, JoypadPlaceholder[pad * 10 + b]);
            connect(button, &AssignButton::MouseClick, this,
                    [this, button] { JoypadButton_MouseClick(JoypadAssignButtons, button); });
            JoypadAssignButtons[pad * 10 + b] = button;
            bool visible = true;
            if (b >= 4) {
                const auto place = envconfig::FaceButtonPlacement(b - 4, faceButtons);
                button->move(button->pos() +
                             QPoint(qRound(place.dx * m_Scale), qRound(place.dy * m_Scale)));
                visible = place.visible;
            }
            button->setVisible(visible);
        }
    }
    // Signed: a count of zero or less shows no pad page.
    JoypadTab->clear();
    if (m_Store.JoypadNum() >= 1)
        JoypadTab->addTab(Joypad1Page, QStringLiteral("ゲームパッド1"));
    if (m_Store.JoypadNum() >= 2)
        JoypadTab->addTab(Joypad2Page, QStringLiteral("ゲームパッド2"));
}

void EnvConfigForm::InitCaptureHotkey() {
    ScreenCaptureHotkey = new HotkeyButton(ScreenCaptureGroup);
    ScreenCaptureHotkey->setObjectName(QStringLiteral("ScreenCaptureHotkey"));
    ScreenCaptureHotkey->setGeometry(ScreenCaptureShortcutButton->geometry());
    setTabOrder(ScreenCaptureShortcutButton, ScreenCaptureHotkey);
    setTabOrder(ScreenCaptureHotkey, ScreenCaptureConfigButton);
    ScreenCaptureShortcutButton->hide();
    ScreenCaptureHotkey->show();
}

void EnvConfigForm::CaptureHotkeysOff() {
    // The host must not capture while the player types keys into the dialog; the store keeps
    // the keys so that closing can announce them again.
    EnvConfig& config = m_Store;
    const auto movieKey = config.MovieCaptureKeyCode();
    config.ScreenCaptureKeyCode(0);
    config.MovieCaptureKeyCode(0);
    ReportChange(setting::ScreenCaptureKeyCode.key, 0);
    ReportChange(setting::MovieCaptureKeyCode.key, 0);
    config.ScreenCaptureKeyCode(ScreenCaptureHotkey->Hotkey());
    config.MovieCaptureKeyCode(movieKey);
}

// The seek-sound box and the FM mixer are always hidden (the host has no use for them), and so
// is the quality group, whose buttons still hold, reset and apply their values.
void EnvConfigForm::LayoutSoundPage() {
    SoundFMMixerGroup->hide();
    SoundFMMixerCommentLabel->hide();
    SoundFMMixerButton->hide();
    FDDSeekSoundCheckBox->hide();
    SoundQualityGroup->setEnabled(false);
    SoundQualityGroup->hide();
    const auto tops = envconfig::SoundGroupsWithoutQuality(
        SoundQualityGroup->y(), SoundVolumeGroup->y(), SoundSourceGroup->y());
    SoundSourceGroup->move(SoundSourceGroup->x(), tops.source);
    SoundVolumeGroup->move(SoundVolumeGroup->x(), tops.volume);
}

int EnvConfigForm::PendingSoundQuality() const {
    const auto buttons = SoundQualityButtons();
    // Low, middle, high in that order; nothing selected reads as none.
    for (int quality = 1; quality < envconfig::SoundQualityLevels; ++quality)
        if (buttons[quality]->isChecked())
            return quality;
    return 0;
}

void EnvConfigForm::OKButton_Click() {
    Apply();
    accept();
}

void EnvConfigForm::ApplyButton_Click() {
    Apply();
    PullAllTenkeyButton(TenkeyAssignButtons);
    PullAllJoypadButton(JoypadAssignButtons);
}

void EnvConfigForm::CancelButton_Click() {
    reject();
}

void EnvConfigForm::Tab_SelectedIndex() {
    PullAllTenkeyButton(TenkeyAssignButtons);
    PullAllJoypadButton(JoypadAssignButtons);
}

void EnvConfigForm::done(int result) {
    QDialog::done(result);
    EnvConfigForm_FormClosed();
}

void EnvConfigForm::EnvConfigForm_FormClosed() {
    if (m_Closed)
        return;
    m_Closed = true;
    if (JoypadTimer)
        JoypadTimer->stop();
    // A folder chosen after the dialog closed must change nothing.
    for (QFileDialog* chooser : findChildren<QFileDialog*>())
        chooser->close();
    const EnvConfig& config = m_Store;
    ReportChange(setting::ScreenCaptureKeyCode.key, config.ScreenCaptureKeyCode());
    ReportChange(setting::MovieCaptureKeyCode.key, config.MovieCaptureKeyCode());
}

} // namespace kroui
