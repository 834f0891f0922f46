// Loading the controls from the store, adapting the dialog to the host, and applying the
// player's changes: store first, then the event, in a fixed order the host can rely on.
#include "events/events.h"
#include "input/joypad_polling.h"
#include "input/sdl_joystick_source.h"
#include "platform/shell.h"
#include "platform/text_codec.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_form.h"
#include "settingsdialog/env_config_rules.h"
#include "settingsdialog/hotkey_button.h"
#include "settingsdialog/ss_config_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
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
    : QDialog(owner), _Store(store), _VolumeMixerPrograms(platform::VolumeMixerPrograms()) {
    InitializeComponent();
    Init();
    NameControls();
}

EnvConfigForm::EnvConfigForm(QWidget* owner, EnvConfig& store, LayoutOnly)
    : QDialog(owner), _Store(store) {
    InitializeComponent();
}

EnvConfigForm::~EnvConfigForm() = default;

std::array<QRadioButton*, 4> EnvConfigForm::SoundQualityButtons() const {
    return {SoundQualityNoneRadioButton, SoundQualityLowRadioButton, SoundQualityMiddleRadioButton,
            SoundQualityHighRadioButton};
}

void EnvConfigForm::Init() {
    EnvConfig& config = _Store;
    connect(Tab, &QTabWidget::currentChanged, this, &EnvConfigForm::Tab_SelectedIndex);

    BackgroundRunCheckBox->setChecked(config.BackgroundRun());
    ResetFDSelectCheckBox->setChecked(config.ResetFDSelect());
    ResetFDSelectCheckBox->setEnabled(config.isFDEnabled());

    if (const auto& modes = config.FullScreenModeList()) {
        GraphicsFullscreenModeComboBox->addItems(*modes);
        // A mode outside the list selects nothing, so Apply leaves it alone.
        const int mode = config.FullScreenMode();
        GraphicsFullscreenModeComboBox->setCurrentIndex(mode >= 0 && mode < modes->size() ? mode
                                                                                          : -1);
    } else {
        GraphicsFullscreenModeComboBox->setEnabled(false);
    }

    InitSoundPage();
    InitTenkeyButtons();
    EnableJoypadCheckBox->setChecked(config.Joypad());
    InitJoypadButtons();

    JoypadTimer = new QTimer(this);
    connect(JoypadTimer, &QTimer::timeout, this,
            [this] { CheckJoypad(_JoypadButton, _Joysticks); });
    JoypadTimer->setInterval(PollingIntervalMs);
    JoypadTimer->start();

    if (config.HideQuickSave()) {
        QuickSaveGroup->setEnabled(false);
        EnableQuickSaveCheckBox->setEnabled(false);
        ResetQuickSaveButton->setEnabled(false);
    }
    EnableQuickSaveCheckBox->setChecked(config.QuickSave());
    // Connected after loading: only the player's click asks the question.
    connect(EnableQuickSaveCheckBox, &QCheckBox::clicked, this,
            &EnvConfigForm::EnableQuickSaveCheckBox_Click);

    InitCaptureHotkey();
    ScreenCaptureOptCfg = new SSConfigForm(this);
    ScreenCaptureOptCfg->GrpType(config.ScreenCaptureFileType());
    ScreenCaptureOptCfg->PngCompLevel(int(config.ScreenCapturePngOption()));
    ScreenCaptureOptCfg->JpegQuality(int(config.ScreenCaptureJpegOption()));
    ScreenCapturePathTextBox->setText(config.ScreenCapturePath().value_or(QString()));

    InitDipSwitches();
    CaptureHotkeysOff();
    LayoutSoundPage();
}

void EnvConfigForm::InitSoundPage() {
    const EnvConfig& config = _Store;
    if (const auto button = envconfig::SoundQualityButton(config.SoundQuality()))
        SoundQualityButtons()[*button]->setChecked(true);

    if (config.DisableSoundSourceBeep())
        SoundSourceBeepCheckBox->hide();
    SoundSourceBeepCheckBox->setChecked(config.SoundSourceBeep());
    SoundSourceFMCheckBox->setChecked(config.SoundSourceFM());
    SoundSourceMidiCheckBox->setChecked(config.SoundSourceMidi());

    if (const auto& devices = config.SoundSourceMidiDeviceNameList()) {
        SoundSourceMidiDeviceComboBox->addItems(*devices);
        const auto& name = config.SoundSourceMidiDeviceName();
        SoundSourceMidiDeviceComboBox->setCurrentIndex(name ? devices->indexOf(*name) : 0);
    } else {
        SoundSourceMidiCheckBox->hide();
        SoundSourceMidiDeviceComboBox->hide();
    }
    FDDSeekSoundCheckBox->setChecked(config.SoundFddSeek());
}

void EnvConfigForm::InitTenkeyButtons() {
    for (int d = 0; d < 10; ++d) {
        auto* button = new TenkeyButton(TenkeyGroup);
        TakePlace(button, TenkeyPlaceholder[d]);
        connect(button, &AssignButton::MouseClick, this,
                [this, button] { TenkeyButton_MouseClick(_TenkeyButton, button); });
        button->KeyCode(std::int32_t(_Store.Tenkey(d)));
        _TenkeyButton[d] = button;
        button->show();
    }
    // The keypad's tab order runs 7 8 9 / 4 5 6 / 1 2 3 / 0 like its placeholders'.
    constexpr std::array<int, 10> order{7, 8, 9, 4, 5, 6, 1, 2, 3, 0};
    for (int i = 1; i < 10; ++i)
        setTabOrder(_TenkeyButton[order[i - 1]], _TenkeyButton[order[i]]);
}

void EnvConfigForm::InitJoypadButtons() {
    const EnvConfig& config = _Store;
    const int faceButtons = config.JoypadButtons();
    for (int pad = 0; pad < EnvConfig::JoypadCount; ++pad) {
        for (int b = 0; b < EnvConfig::JoypadButtonCount; ++b) {
            auto* button = new JoypadButton(JoypadPanel[pad]);
            TakePlace(button, JoypadPlaceholder[pad * 10 + b]);
            connect(button, &AssignButton::MouseClick, this,
                    [this, button] { JoypadButton_MouseClick(_JoypadButton, button); });
            button->Assign(config.JoypadAssignType(pad, b),
                           std::int32_t(config.JoypadAssignOption1(pad, b)),
                           std::int32_t(config.JoypadAssignOption2(pad, b)));
            _JoypadButton[pad * 10 + b] = button;
            bool visible = true;
            if (b >= 4) {
                const auto place = envconfig::FaceButtonPlacement(b - 4, faceButtons);
                button->move(button->pos() +
                             QPoint(qRound(place.dx * _Scale), qRound(place.dy * _Scale)));
                visible = place.visible;
            }
            button->setVisible(visible);
        }
    }
    // Signed: a count of zero or less shows no pad page.
    JoypadTab->clear();
    if (config.JoypadNum() >= 1)
        JoypadTab->addTab(Joypad1Page, QStringLiteral("ゲームパッド1"));
    if (config.JoypadNum() >= 2)
        JoypadTab->addTab(Joypad2Page, QStringLiteral("ゲームパッド2"));
}

void EnvConfigForm::InitCaptureHotkey() {
    ScreenCaptureHotkey = new HotkeyButton(ScreenCaptureGroup);
    ScreenCaptureHotkey->setObjectName(QStringLiteral("ScreenCaptureHotkey"));
    ScreenCaptureHotkey->setGeometry(ScreenCaptureShortcutButton->geometry());
    ScreenCaptureHotkey->Hotkey(_Store.ScreenCaptureKeyCode());
    setTabOrder(ScreenCaptureShortcutButton, ScreenCaptureHotkey);
    setTabOrder(ScreenCaptureHotkey, ScreenCaptureConfigButton);
    ScreenCaptureShortcutButton->hide();
    ScreenCaptureHotkey->show();
}

void EnvConfigForm::InitDipSwitches() {
    const EnvConfig& config = _Store;
    if (config.DipEnableGet() == 0) {
        DipSwitchPage->setEnabled(false);
        Tab->removeTab(Tab->indexOf(DipSwitchPage));
        return;
    }
    for (int bank = 0; bank < 2; ++bank) {
        const auto values = envconfig::DipBankBoxes(config.DipGet(bank));
        const auto enabled = envconfig::DipBankBoxes(config.DipMaskGet(bank));
        for (int i = 0; i < 8; ++i) {
            DipCheckBox[bank][i]->setChecked(values[i]);
            DipCheckBox[bank][i]->setEnabled(enabled[i]);
        }
    }
}

void EnvConfigForm::CaptureHotkeysOff() {
    // The host must not capture while the player types keys into the dialog; the store keeps
    // the keys so that closing can announce them again.
    EnvConfig& config = _Store;
    const auto movieKey = config.MovieCaptureKeyCode();
    config.ScreenCaptureKeyCode(0);
    config.MovieCaptureKeyCode(0);
    events::ScreenCaptureKeyChanged(0);
    events::MovieCaptureKeyChanged(0);
    config.ScreenCaptureKeyCode(ScreenCaptureHotkey->Hotkey());
    config.MovieCaptureKeyCode(movieKey);
}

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

void EnvConfigForm::Apply() {
    EnvConfig& config = _Store;
    if (BackgroundRunCheckBox->isChecked() != config.BackgroundRun()) {
        config.BackgroundRun(BackgroundRunCheckBox->isChecked());
        events::BackgroundRunChanged(config.BackgroundRun());
    }
    if (ResetFDSelectCheckBox->isChecked() != config.ResetFDSelect()) {
        config.ResetFDSelect(ResetFDSelectCheckBox->isChecked());
        events::ResetFDSelectChanged(config.ResetFDSelect());
    }
    const int mode = GraphicsFullscreenModeComboBox->currentIndex();
    if (mode >= 0 && mode != config.FullScreenMode()) {
        config.FullScreenMode(mode);
        events::FullScreenModeChanged(mode);
    }
    ApplySound();
    for (int d = 0; d < EnvConfig::TenkeyCount; ++d) {
        const auto code = std::uint32_t(_TenkeyButton[d]->KeyCode());
        if (code != config.Tenkey(d)) {
            config.Tenkey(d, code);
            events::TenkeyChanged(d, code);
        }
    }
    ApplyJoypad();
    ApplyMisc();
    ApplyDipSwitches();
}

void EnvConfigForm::ApplySound() {
    EnvConfig& config = _Store;
    std::uint32_t mask = 0;
    const int quality = PendingSoundQuality();
    if (quality != config.SoundQuality()) {
        mask = KROLIB_UI_SOUND_REINIT_QUALITY;
        config.SoundQuality(quality);
        events::SoundQualityChanged(quality);
    }
    if (SoundSourceBeepCheckBox->isChecked() != config.SoundSourceBeep()) {
        config.SoundSourceBeep(SoundSourceBeepCheckBox->isChecked());
        events::SoundSourceChanged(KROLIB_UI_SOUND_SOURCE_BEEP, config.SoundSourceBeep());
    }
    if (SoundSourceFMCheckBox->isChecked() != config.SoundSourceFM()) {
        config.SoundSourceFM(SoundSourceFMCheckBox->isChecked());
        events::SoundSourceChanged(KROLIB_UI_SOUND_SOURCE_FM, config.SoundSourceFM());
    }
    if (SoundSourceMidiCheckBox->isChecked() != config.SoundSourceMidi()) {
        mask |= KROLIB_UI_SOUND_REINIT_MIDI;
        config.SoundSourceMidi(SoundSourceMidiCheckBox->isChecked());
        events::SoundSourceChanged(KROLIB_UI_SOUND_SOURCE_MIDI, config.SoundSourceMidi());
    }
    if (SoundSourceMidiDeviceComboBox->currentIndex() >= 0) {
        const QString device = SoundSourceMidiDeviceComboBox->currentText();
        if (config.SoundSourceMidiDeviceName() != device) {
            mask |= KROLIB_UI_SOUND_REINIT_MIDI;
            config.SoundSourceMidiDeviceName(device);
            events::MidiDeviceChanged(platform::EncodeNarrow(device));
        }
    }
    if (FDDSeekSoundCheckBox->isChecked() != config.SoundFddSeek()) {
        config.SoundFddSeek(FDDSeekSoundCheckBox->isChecked());
        events::FddSeekChanged(config.SoundFddSeek());
    }
    if (mask != 0)
        events::SoundReinit(mask, std::uintptr_t(winId()));
}

void EnvConfigForm::ApplyJoypad() {
    EnvConfig& config = _Store;
    if (EnableJoypadCheckBox->isChecked() != config.Joypad()) {
        config.Joypad(EnableJoypadCheckBox->isChecked());
        events::JoypadEnableChanged(config.Joypad());
    }
    for (int pad = 0; pad < EnvConfig::JoypadCount; ++pad) {
        for (int b = 0; b < EnvConfig::JoypadButtonCount; ++b) {
            const JoypadButton& button = *_JoypadButton[pad * 10 + b];
            const auto type = button.AssignType();
            const auto option1 = std::uint32_t(button.AssignOption1());
            const auto option2 = std::uint32_t(button.AssignOption2());
            if (type == config.JoypadAssignType(pad, b) &&
                option1 == config.JoypadAssignOption1(pad, b) &&
                option2 == config.JoypadAssignOption2(pad, b))
                continue;
            config.JoypadAssignType(pad, b, type);
            config.JoypadAssignOption1(pad, b, option1);
            config.JoypadAssignOption2(pad, b, option2);
            events::JoypadAssignTypeChanged(pad, b, type);
            events::JoypadAssignOption1Changed(pad, b, option1);
            events::JoypadAssignOption2Changed(pad, b, option2);
        }
    }
}

void EnvConfigForm::ApplyMisc() {
    EnvConfig& config = _Store;
    const bool quickSave = EnableQuickSaveCheckBox->isChecked();
    if (quickSave != config.QuickSave()) {
        Q_EMIT QuickSaveChanged(quickSave);
        config.QuickSave(quickSave);
        events::QuickSaveChanged(quickSave);
    }
    // The host hears of the capture key when the dialog closes.
    if (ScreenCaptureHotkey->Hotkey() != config.ScreenCaptureKeyCode())
        config.ScreenCaptureKeyCode(ScreenCaptureHotkey->Hotkey());

    const int type = ScreenCaptureOptCfg->GrpType();
    if (type != config.ScreenCaptureFileType()) {
        config.ScreenCaptureFileType(type);
        events::ScreenCaptureTypeChanged(type);
    }
    const auto level = std::uint32_t(ScreenCaptureOptCfg->PngCompLevel());
    if (level != config.ScreenCapturePngOption()) {
        config.ScreenCapturePngOption(level);
        events::ScreenCapturePngChanged(level);
    }
    const auto quality = std::uint32_t(ScreenCaptureOptCfg->JpegQuality());
    if (quality != config.ScreenCaptureJpegOption()) {
        config.ScreenCaptureJpegOption(quality);
        events::ScreenCaptureJpegChanged(quality);
    }
    // An unset path differs from every text, the empty one too; the store ignores an empty
    // path, so an emptied box is reported again at every Apply.
    const QString path = ScreenCapturePathTextBox->text();
    if (config.ScreenCapturePath() != path) {
        config.ScreenCapturePath(path);
        events::ScreenCapturePathChanged(platform::EncodeNarrow(path));
    }
}

void EnvConfigForm::ApplyDipSwitches() {
    EnvConfig& config = _Store;
    if (config.DipEnableGet() == 0)
        return;
    for (int bank = 0; bank < 2; ++bank) {
        std::array<bool, 8> checked{};
        for (int i = 0; i < 8; ++i)
            checked[i] = DipCheckBox[bank][i]->isChecked();
        const int value = envconfig::DipBankValue(checked);
        if (value != config.DipGet(bank)) {
            config.DipSet(bank, value);
            events::DipChanged(bank, value);
        }
    }
}

void EnvConfigForm::OKButton_Click() {
    Apply();
    accept();
}

void EnvConfigForm::ApplyButton_Click() {
    Apply();
    PullAllTenkeyButton(_TenkeyButton);
    PullAllJoypadButton(_JoypadButton);
}

void EnvConfigForm::CancelButton_Click() {
    reject();
}

void EnvConfigForm::Tab_SelectedIndex() {
    PullAllTenkeyButton(_TenkeyButton);
    PullAllJoypadButton(_JoypadButton);
}

void EnvConfigForm::done(int result) {
    QDialog::done(result);
    EnvConfigForm_FormClosed();
}

void EnvConfigForm::EnvConfigForm_FormClosed() {
    if (_Closed)
        return;
    _Closed = true;
    if (JoypadTimer)
        JoypadTimer->stop();
    // A folder chosen after the dialog closed must change nothing.
    for (QFileDialog* chooser : findChildren<QFileDialog*>())
        chooser->close();
    const EnvConfig& config = _Store;
    events::ScreenCaptureKeyChanged(config.ScreenCaptureKeyCode());
    events::MovieCaptureKeyChanged(config.MovieCaptureKeyCode());
}

} // namespace kroui
