// SPDX-License-Identifier: MIT
// The still-image options dialog: initial state, clamps, and the three ways out.
#include "settingsdialog/ss_config_form.h"
#include "tests/unit/input_support.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <climits>
#include <functional>
#include <gtest/gtest.h>

namespace kroui {
namespace {

// Checks that the dialog keeps two layers of state apart: the confirmed fields behind its getters,
// and the radio buttons, sliders and labels the player edits. The setters write both layers at
// once, while edits in the widgets reach the fields only through OK. Most exit tests pass a lambda
// to RunModal, which plays it inside the modal loop and returns once the dialog closes; the state
// is then compared through ExpectFields and ExpectControls. The lambda has to close the form
// itself, or a timeout fails the test.
class SSConfigFormTest : public ::testing::Test {
protected:
    // Shows the form modally, runs `player` inside its loop and returns how it ended.
    int RunModal(const std::function<void()>& player) {
        // Queued before exec() blocks, so the zero timer fires as soon as the modal loop starts
        // handling events.
        QTimer::singleShot(0, &form, [this, player] {
            EXPECT_EQ(QApplication::activeModalWidget(), &form);
            player();
        });
        // A dialog that would not close must not hang the suite.
        QTimer::singleShot(5000, &form, [this] {
            // ADD_FAILURE does not return, so done() still runs. Its -1 differs from both Accepted
            // (1) and Rejected (0).
            ADD_FAILURE() << "dialog still open";
            form.done(-1);
        });
        return form.exec();
    }

    // Each button is compared with its own number, so a type outside 0 to 2 would expect all three
    // unchecked. The labels are checked with the sliders because they must follow every change of
    // value.
    void ExpectControls(int grpType, int level, int quality) {
        EXPECT_EQ(form.BmpRadioButton->isChecked(), grpType == 0);
        EXPECT_EQ(form.PngRadioButton->isChecked(), grpType == 1);
        EXPECT_EQ(form.JpegRadioButton->isChecked(), grpType == 2);
        EXPECT_EQ(form.PngCmpLvTrackBar->value(), level);
        EXPECT_EQ(form.PngCmpLvValLabel->text(), QString::number(level));
        EXPECT_EQ(form.JpegQuoTrackBar->value(), quality);
        EXPECT_EQ(form.JpegQuoValLabel->text(), QStringLiteral("%1 %").arg(quality));
    }
    void ExpectFields(int grpType, int level, int quality) {
        EXPECT_EQ(form.GrpType(), grpType);
        EXPECT_EQ(form.PngCompLevel(), level);
        EXPECT_EQ(form.JpegQuality(), quality);
    }

    // The test framework builds a new fixture for each test, so every test starts from type 1,
    // level 6 and quality 80.
    SSConfigForm form;
};

TEST_F(SSConfigFormTest, FreshDialog) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("静止画の設定"));
    ExpectFields(1, 6, 80);
    ExpectControls(1, 6, 80);
    EXPECT_EQ(form.OKButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(form.CancelButton->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(form.PngCmpLvTrackBar->maximum(), 9);
    EXPECT_EQ(form.JpegQuoTrackBar->maximum(), 100);
    EXPECT_EQ(form.JpegQuoTrackBar->tickInterval(), 10);
}

TEST_F(SSConfigFormTest, SettersClamp) {
    const std::pair<int, int> levels[] = {{-3, 0}, {0, 0},       {4, 4},      {9, 9},
                                          {12, 9}, {INT_MIN, 0}, {INT_MAX, 9}};
    for (const auto& [given, kept] : levels) {
        // The overload with an argument sets, the one without reads back. A given 12 must come
        // back as 9 from the field, the slider and the label alike.
        form.PngCompLevel(given);
        EXPECT_EQ(form.PngCompLevel(), kept) << given;
        EXPECT_EQ(form.PngCmpLvTrackBar->value(), kept) << given;
        EXPECT_EQ(form.PngCmpLvValLabel->text(), QString::number(kept)) << given;
    }
    const std::pair<int, int> qualities[] = {{-1, 0},    {0, 0},     {35, 35},
                                             {100, 100}, {150, 100}, {INT_MIN, 0}};
    for (const auto& [given, kept] : qualities) {
        form.JpegQuality(given);
        EXPECT_EQ(form.JpegQuality(), kept) << given;
        EXPECT_EQ(form.JpegQuoTrackBar->value(), kept) << given;
        EXPECT_EQ(form.JpegQuoValLabel->text(), QStringLiteral("%1 %").arg(kept)) << given;
    }
}

TEST_F(SSConfigFormTest, FileTypeSelectsOneButtonOrNone) {
    // Starts with 0 because 1 is already selected in a fresh form; this way each step changes the
    // selection.
    for (int type : {0, 2, 1}) {
        form.GrpType(type);
        EXPECT_EQ(form.GrpType(), type);
        ExpectControls(type, 6, 80);
    }
    // Unlike level and quality, the type is not clamped: 5 is stored as given and just matches no
    // button.
    form.GrpType(5);
    EXPECT_EQ(form.GrpType(), 5);
    EXPECT_FALSE(form.BmpRadioButton->isChecked() || form.PngRadioButton->isChecked() ||
                 form.JpegRadioButton->isChecked());
    // OK reads the type back from the buttons, and with none checked the result is 0, so the 5 is
    // lost.
    EXPECT_EQ(RunModal([this] { form.OKButton->click(); }), QDialog::Accepted);
    EXPECT_EQ(form.GrpType(), 0);
}

TEST_F(SSConfigFormTest, OkTakesTheControls) {
    const int result = RunModal([this] {
        QTest::mouseClick(form.JpegRadioButton, Qt::LeftButton);
        form.PngCmpLvTrackBar->setValue(2);
        form.JpegQuoTrackBar->setValue(35);
        ExpectFields(1, 6, 80); // nothing confirmed yet
        QTest::mouseClick(form.OKButton, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_FALSE(form.isVisible());
    ExpectFields(2, 2, 35);
    ExpectControls(2, 2, 35);
}

TEST_F(SSConfigFormTest, CancelRestoresTheControls) {
    const int result = RunModal([this] {
        QTest::mouseClick(form.BmpRadioButton, Qt::LeftButton);
        form.JpegQuoTrackBar->setValue(35);
        // The label follows the slider before anything is confirmed; after Cancel it must read 80
        // % again.
        EXPECT_EQ(form.JpegQuoValLabel->text(), QStringLiteral("35 %"));
        QTest::mouseClick(form.CancelButton, Qt::LeftButton);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
    ExpectFields(1, 6, 80);
    ExpectControls(1, 6, 80);
}

TEST_F(SSConfigFormTest, CloseBoxKeepsTheFieldsAndTheUnconfirmedChoices) {
    RunModal([this] {
        QTest::mouseClick(form.JpegRadioButton, Qt::LeftButton);
        form.PngCmpLvTrackBar->setValue(8);
        form.close();
    });
    EXPECT_FALSE(form.isVisible());
    ExpectFields(1, 6, 80);
    // The same form is shown a second time: the fields still hold 1, 6, 80, but the widgets kept
    // type 2 and level 8, and OK now confirms those.
    RunModal([this] {
        ExpectControls(2, 8, 80); // shown again as the player left it
        form.OKButton->click();
    });
    ExpectFields(2, 8, 80);
}

TEST_F(SSConfigFormTest, EnterAndEscapeNeitherConfirmNorCancel) {
    RunModal([this] {
        form.JpegQuoTrackBar->setFocus();
        form.JpegQuoTrackBar->setValue(50);
        // A plain QDialog rejects on Escape and presses its default button on Enter. The slider
        // has the focus here, so keys it leaves unhandled go on to the dialog.
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(form.JpegQuoTrackBar, key);
            EXPECT_TRUE(form.isVisible()) << key;
        }
        // Repeated with the focus on OK, since a push button in a dialog can normally be clicked
        // by Return itself.
        form.OKButton->setFocus();
        QTest::keyClick(form.OKButton, Qt::Key_Return);
        QTest::keyClick(form.OKButton, Qt::Key_Escape);
        EXPECT_TRUE(form.isVisible());
        ExpectFields(1, 6, 80);
        form.CancelButton->click();
    });
    ExpectControls(1, 6, 80);
}

TEST_F(SSConfigFormTest, TrackBarKeys) {
    struct Case {
        Qt::Key key;
        int pngAfter;  // from 5
        int jpegAfter; // from 50
    };
    // Page keys move by the page step, 1 for the level and 10 for the quality; arrow keys move
    // both by 1. Page Up thus takes 5 to 6 and 50 to 60.
    const Case cases[] = {
        {Qt::Key_PageUp, 6, 60}, {Qt::Key_PageDown, 4, 40}, {Qt::Key_Right, 6, 51},
        {Qt::Key_Left, 4, 49},   {Qt::Key_Up, 6, 51},       {Qt::Key_Down, 4, 49},
    };
    form.show();
    for (const Case& c : cases) {
        // Resetting to mid-range values keeps the cases independent and leaves room for a step in
        // either direction.
        form.PngCompLevel(5);
        form.JpegQuality(50);
        QTest::keyClick(form.PngCmpLvTrackBar, c.key);
        QTest::keyClick(form.JpegQuoTrackBar, c.key);
        EXPECT_EQ(form.PngCmpLvTrackBar->value(), c.pngAfter) << c.key;
        EXPECT_EQ(form.PngCmpLvValLabel->text(), QString::number(c.pngAfter)) << c.key;
        EXPECT_EQ(form.JpegQuoTrackBar->value(), c.jpegAfter) << c.key;
        EXPECT_EQ(form.JpegQuoValLabel->text(), QStringLiteral("%1 %").arg(c.jpegAfter)) << c.key;
    }
    form.hide();
}

TEST_F(SSConfigFormTest, HiddenNotDestroyed) {
    // QPointer turns null when its object is destroyed. The form is a member of the fixture, so a
    // dialog deleting itself on close would be destroyed twice.
    QPointer<SSConfigForm> guard(&form);
    RunModal([this] { form.OKButton->click(); });
    RunModal([this] { form.close(); });
    EXPECT_TRUE(guard);
    EXPECT_FALSE(form.testAttribute(Qt::WA_DeleteOnClose));
}

} // namespace
} // namespace kroui
