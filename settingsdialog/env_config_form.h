// SPDX-License-Identifier: MIT
// EnvConfigForm: the environment settings dialog. It edits copies of the stored settings in
// its controls and writes the differences back, reporting each one to the host, on OK or Apply.
#pragma once

#include "input/joypad_button.h"
#include "input/sdl_joystick_source.h"
#include "input/tenkey_button.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QTimer;
class QWidget;

namespace kroui {

class EnvConfig;
class HotkeyButton;
class SSConfigForm;

class EnvConfigForm : public QDialog {
    Q_OBJECT

public:
    // Builds the layout and loads it from the store, which outlives the dialog; owner is the
    // main window.
    EnvConfigForm(QWidget* owner, EnvConfig& store);
    ~EnvConfigForm() override;

    // The host relayed Print Screen while the dialog is open.
    void PressPrintScreenKey();

    // Writes every pending value that differs from the store, then reports it.
    void Apply();

    // Programs tried in order by the volume button; the platform's mixers unless replaced.
    void VolumeMixerPrograms(const QStringList& programs) { m_VolumeMixerPrograms = programs; }

    // Closing by any way (OK, Cancel, the close box) ends here.
    void done(int result) override;

Q_SIGNALS:
    // Apply is about to store a changed quick-save switch; the window follows it in its menus.
    void QuickSaveChanged(bool enable);

public:
    // Controls, named as the player-facing layout names them.
    QScrollArea* Content;
    QWidget* Canvas;
    QTabWidget* Tab;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* ApplyButton;

    QWidget* SystemPage;
    QPushButton* ResetSystemButton;
    QGroupBox* SystemRunGroup;
    QCheckBox* BackgroundRunCheckBox;
    QCheckBox* ResetFDSelectCheckBox;

    QWidget* GraphicsPage;
    QPushButton* ResetGraphicsButton;
    QGroupBox* GraphicsFullscreenModeGroup;
    QLabel* GraphicsFullscreenModeCommentLabel;
    QComboBox* GraphicsFullscreenModeComboBox;

    QWidget* SoundPage;
    QPushButton* ResetSoundButton;
    // Always hidden; its buttons still load, reset and apply.
    QGroupBox* SoundQualityGroup;
    QLabel* SoundQualityCommentLabel;
    QRadioButton* SoundQualityHighRadioButton;
    QRadioButton* SoundQualityMiddleRadioButton;
    QRadioButton* SoundQualityLowRadioButton;
    QRadioButton* SoundQualityNoneRadioButton;
    QGroupBox* SoundVolumeGroup;
    QLabel* SoundVolumeCommentLabel;
    QPushButton* SoundVolumeButton;
    QGroupBox* SoundSourceGroup;
    // Its object name keeps the layout's old spelling "SoundSourceCommnetLabel", which
    // accessibility clients and snapshots look up.
    QLabel* SoundSourceCommentLabel;
    QCheckBox* SoundSourceBeepCheckBox;
    QCheckBox* SoundSourceFMCheckBox;
    QCheckBox* SoundSourceMidiCheckBox;
    QComboBox* SoundSourceMidiDeviceComboBox;
    // The FM mixer group and the seek-sound box are always hidden; the box still loads,
    // resets and applies.
    QGroupBox* SoundFMMixerGroup;
    QLabel* SoundFMMixerCommentLabel;
    QPushButton* SoundFMMixerButton;
    QCheckBox* FDDSeekSoundCheckBox;

    QWidget* TenkeyPage;
    QPushButton* ResetTenkeyButton;
    QGroupBox* TenkeyGroup;
    QLabel* TenkeyCommentLabel;
    // Tenkey0Button .. Tenkey9Button; null once Init has put the ten-key buttons there.
    std::array<QPushButton*, 10> TenkeyPlaceholder{};

    QWidget* JoypadPage;
    QGroupBox* JoypadGroup;
    QCheckBox* EnableJoypadCheckBox;
    QPushButton* ResetJoypadButton;
    QGroupBox* JoypadButtonGroup;
    QLabel* JoypadButtonCommentLabel;
    QTabWidget* JoypadTab;
    QWidget* Joypad1Page;
    QWidget* Joypad2Page;
    std::array<QWidget*, 2> JoypadShadowPanel{};
    std::array<QWidget*, 2> JoypadPanel{};
    // Index pad * 10 + logical button; null once Init has put the gamepad buttons there.
    std::array<QPushButton*, 20> JoypadPlaceholder{};

    QWidget* DipSwitchPage;
    QLabel* DipSwitchLabel;
    std::array<QGroupBox*, 2> DipSwitchGroup{};
    std::array<std::array<QCheckBox*, 8>, 2> DipCheckBox{}; // [bank][bit]

    QWidget* MiscPage;
    QPushButton* ResetMiscButton;
    QGroupBox* QuickSaveGroup;
    QCheckBox* EnableQuickSaveCheckBox;
    QPushButton* ResetQuickSaveButton;
    QGroupBox* ScreenCaptureGroup;
    QLabel* ScreenCaptureCommentLabel;
    QLabel* ScreenCaptureShortcutLabel;
    QPushButton* ScreenCaptureShortcutButton;
    QPushButton* ScreenCaptureConfigButton;
    QLabel* ScreenCapturePathLabel;
    QLineEdit* ScreenCapturePathTextBox;
    QPushButton* ScreenCapturePathButton;

    // Filled by Init.
    TenkeyButtons TenkeyAssignButtons{};
    JoypadButtons JoypadAssignButtons{};
    QTimer* JoypadTimer = nullptr;
    // The dialog's own hold on SDL's joysticks, released when it goes: ids name controllers,
    // so nothing about them has to outlive the dialog.
    SdlJoystickSource Joysticks;
    HotkeyButton* ScreenCaptureHotkey = nullptr;
    SSConfigForm* ScreenCaptureOptCfg = nullptr;

protected:
    // The layout alone, nothing loaded: the toolkit's floor that opening is measured against.
    struct LayoutOnly {};
    EnvConfigForm(QWidget* owner, EnvConfig& store, LayoutOnly);

    // Enter and Esc have no dialog-wide meaning.
    void keyPressEvent(QKeyEvent* event) override;
    // The canvas keeps its size; a smaller window scrolls it.
    void resizeEvent(QResizeEvent* event) override;

private:
    // Layout.
    void InitializeComponent();

    // Loading and applying.
    // The settings' rows in apply order (env_config_rows.cpp): where a setting of the dialog is
    // added, except a switch, which is its check box's layout row (env_config_form_layout.cpp).
    struct Rows;
    void Init();
    void InitSoundPage();
    void InitTenkeyButtons();
    void InitJoypadButtons();
    void InitCaptureHotkey();
    void LoadSettings();
    // Accessible names of the controls that have no text of their own.
    void NameControls();
    void CaptureHotkeysOff();
    void LayoutSoundPage();
    int PendingSoundQuality() const;
    // None, low, middle, high: the index is the quality they stand for.
    std::array<QRadioButton*, 4> SoundQualityButtons() const;
    void OKButton_Click();
    void ApplyButton_Click();
    void CancelButton_Click();
    void Tab_SelectedIndex();
    void EnvConfigForm_FormClosed();

    // Resets and auxiliary actions.
    void ResetDeclared(QWidget* EnvConfigForm::*page);
    void ResetSystemButton_Click();
    void ResetGraphicsButton_Click();
    void ResetSoundButton_Click();
    void ResetJoypadButton_Click();
    void ResetMiscButton_Click();
    void SoundVolumeButton_Click();
    void EnableQuickSaveCheckBox_Click();
    void ResetQuickSaveButton_Click();
    void ScreenCaptureConfigButton_Click();
    void ScreenCapturePathButton_Click();

    EnvConfig& m_Store;
    double m_Scale = 1.0;
    bool m_Closed = false;
    QStringList m_VolumeMixerPrograms;
};

} // namespace kroui
