// SPDX-License-Identifier: MIT
// The application the library creates speaks Japanese in the toolkit's own texts too: the
// folder chooser, the standard buttons, the text boxes' context menus. A program of its own,
// since here no test main may create the application first.
#include <kroui/kroui.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Separators are left out, so the list holds the remaining actions in menu order, each with its
// mnemonic mark and any shortcut after a tab.
QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

// The suite is initialised once and shared by its tests. Each test keeps its widgets as locals, so
// they are gone before KROUI_Term runs.
class ToolkitTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(KROUI_Init(), KROLIB_OK); }
    static void TearDownTestSuite() { KROUI_Term(); }
};

TEST_F(ToolkitTexts, FolderChooser) {
    ASSERT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    QFileDialog chooser;
    // Qt's own dialog is forced because a native one would not offer the child widgets looked up
    // below.
    chooser.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    chooser.setFileMode(QFileDialog::Directory);
    // This name and "buttonBox" belong to Qt's dialog, so a failed lookup ends the test before the
    // pointer is used.
    const auto* lookIn = chooser.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_EQ(lookIn->text().toStdString(), "アドレス:");
    const auto* buttons = chooser.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    QStringList buttonTexts;
    for (const QAbstractButton* button : buttons->buttons())
        buttonTexts << button->text();
    EXPECT_EQ(buttonTexts.join('|').toStdString(), "選択(&C)|キャンセル");
}

TEST_F(ToolkitTexts, StandardButtons) {
    QMessageBox box(QMessageBox::Critical, QString(), QString(),
                    QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
    // button() returns null for a button the box was not given, so each one read here must be in
    // the constructor's flags.
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().toStdString(), "キャンセル");
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().toStdString(), "はい(&Y)");
    EXPECT_EQ(box.button(QMessageBox::No)->text().toStdString(), "いいえ(&N)");
}

TEST_F(ToolkitTexts, TextBoxContextMenu) {
    QLineEdit edit;
    // The caller owns this menu. Declared after the line edit, it is destroyed first, while the
    // widget its actions work on still exists.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    EXPECT_EQ(Texts(*menu).join('|').toStdString(),
              "元に戻す(&U)\tCtrl+Z|やり直す(&R)\tCtrl+Y|切り取り(&T)\tCtrl+X|コピー(&C)\tCtrl+C|"
              "貼り付け(&P)\tCtrl+V|削除|すべてを選択\tCtrl+A");
}

} // namespace
