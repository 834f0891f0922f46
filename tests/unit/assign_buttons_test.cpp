// SPDX-License-Identifier: MIT
// Ten-key and gamepad assignment buttons: arming by mouse, key capture, group operations and
// painting, driven by Qt events offscreen.
#include "input/joypad_button.h"
#include "input/key_labels.h"
#include "input/tenkey_button.h"
#include "tests/unit/input_support.h"

#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace kroui {
namespace {

// Drives assignment buttons with synthesized mouse and key events in a shown dialog, then reads
// back what they hold, caption and paint. A fixture templated on the button type lays out the
// group, and its subclasses forward the MouseClick signal to a click function that receives the
// whole array, so arming one button can release another. Most tests arm a button by clicking, send
// it keys and compare code, caption and focus. The dialog has to be active first, because arming
// is checked together with keyboard focus.
struct KeyPress {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// A dialog holding a group of buttons and a line edit that can take the focus.
template <typename Button, std::size_t N> class GroupFixture : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so tests can rely on an active dialog
    // and a filled array.
    void SetUp() override {
        for (std::size_t i = 0; i < N; ++i) {
            auto* button = new Button(&dialog);
            // Ten buttons to a row at a pitch of 44 pixels: index 17 sits at x = 7 * 44 = 308, y =
            // 44. The second row ends at y = 84, above the line edit at 100, so clicks cannot land
            // on an overlapping widget.
            button->setGeometry(int(i % 10) * 44, int(i / 10) * 44, 40, 40);
            QObject::connect(button, &AssignButton::MouseClick,
                             [this, button] { Clicked(button); });
            buttons[i] = button;
        }
        edit = new QLineEdit(&dialog);
        edit->setGeometry(0, 100, 100, 20);
        dialog.resize(460, 130);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }
    virtual void Clicked(Button* button) = 0;

    // A click toggles, so call this only for an idle button: on an armed one it would disarm it
    // and fail the first check. The assertions leave only this helper, and the calling test
    // carries on.
    void Arm(std::size_t index) {
        QTest::mouseClick(buttons[index], Qt::LeftButton);
        ASSERT_TRUE(buttons[index]->Pushed());
        ASSERT_TRUE(buttons[index]->hasFocus());
    }
    int ArmedCount() const {
        int count = 0;
        for (Button* button : buttons)
            count += button->Pushed();
        return count;
    }

    // Parent of the buttons and the line edit, which it deletes on destruction; the raw pointers
    // below own nothing.
    QDialog dialog;
    std::array<Button*, N> buttons{};
    QLineEdit* edit = nullptr;
};

class TenkeyButtonTest : public GroupFixture<TenkeyButton, 10> {
protected:
    void Clicked(TenkeyButton* button) override { TenkeyButton_MouseClick(buttons, button); }
};

TEST_F(TenkeyButtonTest, FreshButtonIsIdleAndEmpty) {
    EXPECT_FALSE(buttons[0]->Pushed());
    EXPECT_EQ(buttons[0]->KeyCode(), 0);
    EXPECT_TRUE(buttons[0]->text().isEmpty());
}

TEST_F(TenkeyButtonTest, SetterAcceptsOnlyLabelledCodes) {
    TenkeyButton& button = *buttons[0];
    EXPECT_TRUE(button.KeyCode(0x65));
    EXPECT_EQ(button.text(), QStringLiteral("&5"));
    // None of these may replace the code already held. 0x165 has the low byte 0x65, so a setter
    // that cut the value to eight bits would wrongly accept it, and 0x100 is the first value
    // beyond a byte.
    for (std::int32_t code : {0x70, 0x20, 0x0D, -1, 0x100, 0x165}) {
        EXPECT_FALSE(button.KeyCode(code)) << std::hex << code;
        EXPECT_EQ(button.KeyCode(), 0x65);
        EXPECT_EQ(button.text(), QStringLiteral("&5"));
    }
    Arm(0);
    EXPECT_TRUE(button.KeyCode(0x41));
    EXPECT_TRUE(button.Pushed()); // the setter does not pull
}

TEST_F(TenkeyButtonTest, MouseArmsAndDisarmsOneAtATime) {
    buttons[3]->KeyCode(0x41);
    Arm(3);
    // Arming 5 has to release 3 through the group function; the code stored in 3 must survive both
    // steps.
    Arm(5);
    EXPECT_FALSE(buttons[3]->Pushed());
    EXPECT_EQ(ArmedCount(), 1);
    QTest::mouseClick(buttons[5], Qt::LeftButton);
    EXPECT_EQ(ArmedCount(), 0);
    EXPECT_EQ(buttons[3]->KeyCode(), 0x41);
    // A press that ends outside the button is no click.
    QTest::mousePress(buttons[2], Qt::LeftButton);
    // The point is relative to the 40 by 40 button, so (-5, -5) lies outside it and the release
    // completes no click.
    QTest::mouseRelease(buttons[2], Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_FALSE(buttons[2]->Pushed());
}

TEST_F(TenkeyButtonTest, KeyboardActivationDoesNotArm) {
    buttons[4]->setFocus();
    // Space normally activates a focused Qt button; arming is tied to the mouse alone.
    QTest::keyClick(buttons[4], Qt::Key_Space);
    EXPECT_FALSE(buttons[4]->Pushed());
}

TEST_F(TenkeyButtonTest, ArmedButtonTakesLabelledKeys) {
    // The modifier matters only for the keypad: plain 7 gives 0x37, keypad 7 gives 0x67 with an
    // ampersand in its caption. For Shift+A, QTest sends the Shift press first; this button
    // refuses it and stays armed, so A is still taken.
    const std::tuple<KeyPress, std::int32_t, QString> cases[] = {
        {{Qt::Key_A, Qt::NoModifier}, 0x41, QStringLiteral("A")},
        {{Qt::Key_A, Qt::ShiftModifier}, 0x41, QStringLiteral("A")},
        {{Qt::Key_7, Qt::NoModifier}, 0x37, QStringLiteral("7")},
        {{Qt::Key_7, Qt::KeypadModifier}, 0x67, QStringLiteral("&7")},
        {{Qt::Key_Minus, Qt::NoModifier}, 0xBD, QStringLiteral("-")},
        {{Qt::Key_At, Qt::NoModifier}, 0xC0, QStringLiteral("@")},
        {{Qt::Key_Left, Qt::NoModifier}, 0x25, QStringLiteral("←")},
        {{Qt::Key_Down, Qt::NoModifier}, 0x28, QStringLiteral("↓")},
    };
    for (const auto& [press, code, label] : cases) {
        // Taking a key pulls the button, so each round has to arm it again.
        Arm(1);
        QTest::keyClick(buttons[1], press.key, press.modifiers);
        EXPECT_FALSE(buttons[1]->Pushed()) << label.toStdString();
        EXPECT_EQ(buttons[1]->KeyCode(), code) << label.toStdString();
        EXPECT_EQ(buttons[1]->text(), label);
        // Qt buttons may use arrow keys to move the focus, which is what the last two cases would
        // show here.
        EXPECT_TRUE(buttons[1]->hasFocus()) << label.toStdString();
    }
}

TEST_F(TenkeyButtonTest, UnlabelledKeysLeaveItArmed) {
    // A known code is stored first, so that a refused key that still overwrote it would be
    // noticed.
    buttons[2]->KeyCode(0x62);
    const KeyPress presses[] = {
        {Qt::Key_F1, Qt::NoModifier},       {Qt::Key_Space, Qt::NoModifier},
        {Qt::Key_Return, Qt::NoModifier},   {Qt::Key_Shift, Qt::NoModifier},
        {Qt::Key_Control, Qt::NoModifier},  {Qt::Key_Alt, Qt::NoModifier},
        {Qt::Key_Plus, Qt::KeypadModifier}, {Qt::Key_Asterisk, Qt::KeypadModifier},
    };
    // Armed once, outside the loop: each refused key must leave the button ready for the next one.
    Arm(2);
    for (const KeyPress& press : presses) {
        QTest::keyClick(buttons[2], press.key, press.modifiers);
        EXPECT_TRUE(buttons[2]->Pushed()) << press.key;
        EXPECT_EQ(buttons[2]->KeyCode(), 0x62) << press.key;
    }
    // Return can trigger a dialog's default button, so the dialog must still be open after the
    // refused keys.
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(TenkeyButtonTest, TabStillMovesTheFocusArrowsDoNot) {
    // The policy is set explicitly so that Tab has other buttons to go to and a lost focus can be
    // told from a kept one.
    for (TenkeyButton* button : buttons)
        button->setFocusPolicy(Qt::StrongFocus);
    buttons[6]->setFocus();
    QTest::keyClick(buttons[6], Qt::Key_Right);
    EXPECT_TRUE(buttons[6]->hasFocus());
    EXPECT_EQ(buttons[6]->KeyCode(), 0);
    // Tab is not captured even while armed: the focus leaves, yet the button stays armed because
    // arming does not depend on focus.
    Arm(6);
    QTest::keyClick(buttons[6], Qt::Key_Tab);
    EXPECT_FALSE(buttons[6]->hasFocus());
    EXPECT_TRUE(buttons[6]->Pushed());
}

TEST_F(TenkeyButtonTest, KeysElsewhereDoNotReachTheArmedButton) {
    Arm(8);
    // Moving the focus away does not disarm, and keys typed into the edit must not be rerouted to
    // the armed button.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_TRUE(buttons[8]->Pushed());
    EXPECT_EQ(buttons[8]->KeyCode(), 0);
}

TEST_F(TenkeyButtonTest, ResetAndPullAll) {
    buttons[0]->KeyCode(0x41);
    Arm(9);
    ResetAllTenkeyButton(buttons);
    EXPECT_EQ(ArmedCount(), 0);
    for (std::size_t d = 0; d < buttons.size(); ++d) {
        // The default for digit d is 0x60 + d, so button 7 gets 0x67 and the caption "&7".
        EXPECT_EQ(buttons[d]->KeyCode(), 0x60 + int(d));
        EXPECT_EQ(buttons[d]->text(), QStringLiteral("&%1").arg(d));
    }
    Arm(4);
    PullAllTenkeyButton(buttons);
    EXPECT_EQ(ArmedCount(), 0);
}

// Qt turns an ampersand in a button text into an Alt shortcut. The focus starts on the edit, so a
// live Alt+5 would show up as an armed button or a moved focus.
TEST_F(TenkeyButtonTest, MnemonicIsNoShortcut) {
    ResetAllTenkeyButton(buttons);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_5, Qt::AltModifier);
    EXPECT_EQ(ArmedCount(), 0);
    EXPECT_TRUE(edit->hasFocus());
}

// The fill is required: a new QImage has undefined pixels, and any the widget leaves unpainted
// would make the comparisons random.
QImage Render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

TEST_F(TenkeyButtonTest, PaintsSunkenWhileArmedAndUnderlinesTheMnemonic) {
    buttons[0]->KeyCode(0x35); // "5"
    buttons[1]->KeyCode(0x65); // "&5"
    const QImage plain = Render(*buttons[0]);
    const QImage underlined = Render(*buttons[1]);
    EXPECT_NE(plain, underlined);
    // Replaces the caption without using the code setter, so the only difference left to compare
    // is the underline.
    buttons[1]->setText(QStringLiteral("5")); // same face without the underline
    EXPECT_EQ(Render(*buttons[1]), plain);

    Arm(0);
    const QImage armed = Render(*buttons[0]);
    EXPECT_NE(armed, plain);
    buttons[0]->Pull();
    EXPECT_EQ(Render(*buttons[0]), plain);
}

TEST(CaptionFont, LongLabelsShrinkToFitShortOnesKeepTheFont) {
    QFont font;
    font.setPointSize(12);
    const QRect area(0, 0, 36, 36);
    EXPECT_EQ(CaptionFont(font, QStringLiteral("&5"), area).pointSizeF(), 12.0);
    // Button captions count from option 16, as 26 reads ボタン11. The largest 32-bit option,
    // 2147483647, would therefore read ボタン2147483632, which makes the first label the widest of
    // that kind.
    for (const QString& label :
         {QStringLiteral("ボタン2147483632"), QStringLiteral("無変換"), QStringLiteral("Pov←")}) {
        const QFont fitted = CaptionFont(font, label, area);
        // Measured with the mnemonic flag, so an ampersand counts as an underline and takes no
        // width of its own.
        const QRect needed =
            QFontMetrics(fitted).boundingRect(area, Qt::AlignCenter | Qt::TextShowMnemonic, label);
        EXPECT_LE(needed.width(), area.width()) << label.toStdString();
        EXPECT_LE(needed.height(), area.height()) << label.toStdString();
    }
}

// All twenty buttons share one click function, so at most one is armed across both pads.
class JoypadButtonTest : public GroupFixture<JoypadButton, 20> {
protected:
    void Clicked(JoypadButton* button) override { JoypadButton_MouseClick(buttons, button); }
    // A captured key is stored as type 0 with its code in the first option and zero in the second.
    // The button must also have been pulled.
    void ExpectKey(std::size_t index, std::int32_t code, const QString& label) {
        EXPECT_FALSE(buttons[index]->Pushed()) << label.toStdString();
        EXPECT_EQ(buttons[index]->AssignType(), 0u) << label.toStdString();
        EXPECT_EQ(buttons[index]->AssignOption1(), code) << label.toStdString();
        EXPECT_EQ(buttons[index]->AssignOption2(), 0) << label.toStdString();
        EXPECT_EQ(buttons[index]->text(), label);
    }
};

// The initial triple is a usable assignment, but the caption stays empty until something is
// assigned.
TEST_F(JoypadButtonTest, FreshButtonHoldsXLowOfJoystickZeroWithoutCaption) {
    EXPECT_EQ(buttons[0]->AssignType(), 1u);
    EXPECT_EQ(buttons[0]->AssignOption1(), 0);
    EXPECT_EQ(buttons[0]->AssignOption2(), 0);
    EXPECT_TRUE(buttons[0]->text().isEmpty());
}

TEST_F(JoypadButtonTest, AssignTakesOnlyLabelledTriples) {
    JoypadButton& button = *buttons[0];
    EXPECT_TRUE(button.Assign(1, 3, 26));
    EXPECT_EQ(button.text(), QStringLiteral("ボタン11"));
    // Type 0 fails on codes without a label, type 1 on a negative second option, and types 2 and 7
    // as such: 0x41 is a valid code for type 0 but does not help type 7.
    const std::array<std::int32_t, 3> rejected[] = {{0, 0x84, 0}, {0, 0x12, 0}, {0, -5, 0},
                                                    {1, 0, -1},   {2, 0, 0},    {7, 0x41, 0}};
    for (const auto& [type, option1, option2] : rejected) {
        EXPECT_FALSE(button.Assign(std::uint32_t(type), option1, option2))
            << type << " " << option1;
        EXPECT_EQ(button.AssignType(), 1u);
        EXPECT_EQ(button.AssignOption1(), 3);
        EXPECT_EQ(button.AssignOption2(), 26);
        EXPECT_EQ(button.text(), QStringLiteral("ボタン11"));
    }
}

TEST_F(JoypadButtonTest, ArmedButtonTakesLabelledKeysNavigationKeysIncluded) {
    // Space, Return, Shift and Control are refused by the ten-key buttons but taken here, and Tab
    // is captured instead of moving the focus.
    const std::tuple<KeyPress, std::int32_t, QString> cases[] = {
        {{Qt::Key_Tab, Qt::NoModifier}, 0x09, QStringLiteral("Tab")},
        {{Qt::Key_Return, Qt::NoModifier}, 0x0D, QStringLiteral("Enter")},
        {{Qt::Key_Escape, Qt::NoModifier}, 0x1B, QStringLiteral("Esc")},
        {{Qt::Key_Up, Qt::NoModifier}, 0x26, QStringLiteral("↑")},
        {{Qt::Key_Space, Qt::NoModifier}, 0x20, QStringLiteral("Space")},
        {{Qt::Key_F12, Qt::NoModifier}, 0x7B, QStringLiteral("F12")},
        {{Qt::Key_Shift, Qt::NoModifier}, 0x10, QStringLiteral("Shift")},
        {{Qt::Key_Control, Qt::NoModifier}, 0x11, QStringLiteral("Ctrl")},
        {{Qt::Key_Slash, Qt::KeypadModifier}, 0x6F, QStringLiteral("&/")},
        {{Qt::Key_3, Qt::KeypadModifier}, 0x63, QStringLiteral("&3")},
    };
    for (const auto& [press, code, label] : cases) {
        Arm(12);
        QTest::keyClick(buttons[12], press.key, press.modifiers);
        ExpectKey(12, code, label);
        EXPECT_TRUE(buttons[12]->hasFocus()) << label.toStdString();
    }
    EXPECT_TRUE(dialog.isVisible()); // Enter and Escape went to the button, not the dialog
}

// A modifier is a key of its own here: pressed first, it is what the button takes.
TEST_F(JoypadButtonTest, ModifierPressedFirstIsTheAssignment) {
    Arm(7);
    // QTest sends the Control press before Z. Control is taken and pulls the button, so Z arrives
    // at an idle button and changes nothing.
    QTest::keyClick(buttons[7], Qt::Key_Z, Qt::ControlModifier);
    ExpectKey(7, 0x11, QStringLiteral("Ctrl"));
}

TEST_F(JoypadButtonTest, UnlabelledKeysKeepTheirMeaning) {
    Arm(3);
    QTest::keyClick(buttons[3], Qt::Key_F13);
    QTest::keyClick(buttons[3], Qt::Key_Alt);
    EXPECT_TRUE(buttons[3]->Pushed());
    EXPECT_TRUE(buttons[3]->text().isEmpty());
    // Idle, Escape is the dialog's again.
    buttons[3]->Pull();
    // An idle button lets Escape pass to its parent, where QDialog closes on it.
    QTest::keyClick(buttons[3], Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(JoypadButtonTest, OneGroupOfTwentyAcrossBothPads) {
    Arm(2);
    Arm(17);
    EXPECT_FALSE(buttons[2]->Pushed());
    EXPECT_EQ(ArmedCount(), 1);
    Arm(0);
    EXPECT_FALSE(buttons[17]->Pushed());
    EXPECT_EQ(ArmedCount(), 1);
}

TEST_F(JoypadButtonTest, ResetPutsEachPadOnItsJoystick) {
    // A key assignment is placed first, so the reset has to change the type back as well as the
    // options.
    buttons[5]->Assign(0, 0x41, 0);
    Arm(11);
    ResetAllJoypadButton(buttons);
    EXPECT_EQ(ArmedCount(), 0);
    const char* const labels[] = {"Y-",      "Y+",      "X-",      "X+",      "ボタン1",
                                  "ボタン2", "ボタン3", "ボタン4", "ボタン5", "ボタン6"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->AssignType(), 1u) << i;
        // Index i splits into joystick i / 10 and control i % 10: button 13 becomes joystick 1
        // with the caption "X+".
        EXPECT_EQ(buttons[i]->AssignOption1(), int(i / 10)) << i;
        EXPECT_EQ(buttons[i]->AssignOption2(), assign_jdef[i % 10]) << i;
        EXPECT_EQ(buttons[i]->text(), QString::fromUtf8(labels[i % 10])) << i;
    }
    Arm(19);
    PullAllJoypadButton(buttons);
    EXPECT_EQ(ArmedCount(), 0);
}

} // namespace
} // namespace kroui
