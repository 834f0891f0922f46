// SPDX-License-Identifier: MIT
// The settings dialog on a real X server with a window manager: real key presses, real focus,
// and the folder chooser beside the modal dialog.
#include "api/ui.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_form.h"
#include "settingsdialog/hotkey_button.h"
#include "x11/support/real_display.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace kroui::test {
namespace {

// Shown application-modal, as the main window shows it, and active.
class SettingsDialogX11 : public ::testing::Test {
protected:
    void SetUp() override {
        m_Config = std::make_unique<EnvConfig>();
        UI::Config = m_Config.get();
        m_Form = std::make_unique<EnvConfigForm>(nullptr, *m_Config);
        m_Form->setWindowModality(Qt::ApplicationModal);
        m_Form->show();
        m_Form->activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return m_Form->isActiveWindow(); }));
        Settle();
    }
    void TearDown() override {
        m_Form.reset();
        UI::Config = nullptr;
    }

    EnvConfigForm& Form() { return *m_Form; }
    void Focus(QWidget* widget) {
        widget->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return widget->hasFocus(); }));
    }

    std::unique_ptr<EnvConfig> m_Config;
    std::unique_ptr<EnvConfigForm> m_Form;
};

TEST_F(SettingsDialogX11, EnterAndEscapeKeepTheDialogOpen) {
    Focus(Form().BackgroundRunCheckBox);
    for (const char* key : {"Return", "KP_Enter", "Escape"}) {
        XDo({"key", key});
        Settle();
        EXPECT_TRUE(Form().isVisible()) << key;
    }
    XDo({"key", "space"});
    EXPECT_TRUE(WaitUntil([&] { return Form().BackgroundRunCheckBox->isChecked(); }));
}

TEST_F(SettingsDialogX11, PrintScreenRelayNeedsTheCaptureBoxFocused) {
    Form().Tab->setCurrentWidget(Form().MiscPage);
    Form().ScreenCaptureHotkey->Hotkey(0x0353);
    Focus(Form().ScreenCapturePathTextBox);
    Form().PressPrintScreenKey();
    EXPECT_EQ(Form().ScreenCaptureHotkey->Hotkey(), 0x0353u);
    Focus(Form().ScreenCaptureHotkey);
    Form().PressPrintScreenKey();
    EXPECT_EQ(Form().ScreenCaptureHotkey->Hotkey(), 0x2Cu);
}

TEST_F(SettingsDialogX11, FolderChooserAndDialogBothTakeInput) {
    Form().Tab->setCurrentWidget(Form().MiscPage);
    Form().ScreenCapturePathButton->click();
    QFileDialog* chooser = Form().findChild<QFileDialog*>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return chooser->isVisible(); }));
    // Side by side, so a click can reach either.
    Form().move(1280 - Form().frameGeometry().width(), 0);
    chooser->setGeometry(0, 40, 600, 400);
    ASSERT_TRUE(
        WaitUntil([&] { return !chooser->frameGeometry().intersects(Form().frameGeometry()); }));

    // The settings dialog never waits for the chooser: a real click reaches it.
    QCheckBox* box = Form().BackgroundRunCheckBox;
    Form().Tab->setCurrentWidget(Form().SystemPage);
    Settle();
    const QPoint at = box->mapToGlobal(QPoint(8, box->height() / 2));
    XDo({"mousemove", QString::number(at.x()), QString::number(at.y())});
    Settle();
    XDo({"click", "1"});
    EXPECT_TRUE(WaitUntil([&] { return box->isChecked(); }));

    // Nor is the chooser blocked by the modal dialog.
    chooser->activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return chooser->isActiveWindow(); }));
    auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    Focus(name);
    name->clear();
    XDo({"type", "--delay", "20", "kroui"});
    EXPECT_TRUE(WaitUntil([&] { return name->text() == QStringLiteral("kroui"); }))
        << name->text().toStdString();
    Form().reject();
}

} // namespace
} // namespace kroui::test
