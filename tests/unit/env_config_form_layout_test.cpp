// SPDX-License-Identifier: MIT
// The dialog as the player first sees it: pages, texts, and how opening adapts the layout to
// what the host said it supports.
#include "api/host_text.h"
#include "env_config_form_fixture.h"

#include "settingsdialog/hotkey_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace kroui::test {
namespace {

// HostStringList takes no count here, so the closing nullptr is what marks the end of a list; an
// array without it would be read past its last name.
const char* const OneDevice[] = {"Synth", nullptr};
const char* const ThreeModes[] = {"a", "b", "c", nullptr};

// S() reads the open dialog through Form(), so a test has to call Open() first; before that m_Form
// is empty. The canvas is 484 design pixels wide: at a real width of 726 the scale is 1.5 and
// S(35) is qRound(52.5) = 53.
class LayoutTest : public DialogTest {
protected:
    // Design pixels at the dialog's scale.
    int S(int value) { return qRound(value * double(Form().Canvas->width()) / 484); }

    QStringList Captions(QTabWidget* tabs) {
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        return captions;
    }
};

// The store is filled before Open() because the dialog takes its values and layout from it while
// being built. Without DipEnableSet(1) the sixth caption would be absent and the count would be
// six.
TEST_F(LayoutTest, SevenPagesInOrderWithTheFirstSelected) {
    Store().DipEnableSet(1);
    EnvConfigForm& form = Open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("環境設定"));
    EXPECT_EQ(Captions(form.Tab),
              (QStringList{"システム設定", "グラフィック設定", "サウンド設定", "仮想テンキー設定",
                           "ゲームパッド設定", "ディップスイッチ設定", "その他設定"}));
    EXPECT_EQ(form.Tab->currentWidget(), form.SystemPage);
    EXPECT_EQ(form.OKButton->text(), QStringLiteral("OK"));
    EXPECT_EQ(form.CancelButton->text(), QStringLiteral("キャンセル"));
    EXPECT_EQ(form.ApplyButton->text(), QStringLiteral("適用"));
}

// Nothing enables the DIP switches here. The page leaves the tab widget, so indexOf gives -1, but
// the object stays alive and can still be reached through form.DipSwitchPage.
TEST_F(LayoutTest, DipDisabledRemovesItsPage) {
    EnvConfigForm& form = Open();
    EXPECT_EQ(form.Tab->count(), 6);
    EXPECT_EQ(form.Tab->indexOf(form.DipSwitchPage), -1);
    EXPECT_FALSE(form.DipSwitchPage->isEnabled());
}

// The two DIP titles end in full-width digits while the pad tabs use ASCII ones, so the captions
// can't share one number format. Two pads are set because JoypadTab holds only as many pages as
// the host reports, up to two.
TEST_F(LayoutTest, CaptionsKeepTheirDigitsAndLineBreak) {
    Store().JoypadNum(2);
    EnvConfigForm& form = Open();
    EXPECT_EQ(form.DipSwitchGroup[0]->title(), QStringLiteral("ディップスイッチ１"));
    EXPECT_EQ(form.DipSwitchGroup[1]->title(), QStringLiteral("ディップスイッチ２"));
    EXPECT_EQ(Captions(form.JoypadTab), (QStringList{"ゲームパッド1", "ゲームパッド2"}));
    // The break is a carriage return plus line feed inside the text, and word wrap works in
    // addition to it. The keypad comment below has no break of its own and depends on wrapping
    // alone.
    EXPECT_TRUE(form.JoypadButtonCommentLabel->text().contains(QStringLiteral("します。\r\n変更")));
    EXPECT_TRUE(form.JoypadButtonCommentLabel->wordWrap());
    EXPECT_TRUE(form.TenkeyCommentLabel->wordWrap());
    EXPECT_FALSE(form.TenkeyCommentLabel->text().contains(QLatin1Char('\n')));
}

TEST_F(LayoutTest, SoundPageShowsVolumeThenSourceInTheQualityGroupsPlace) {
    // One device is enough to keep the MIDI controls visible; with an empty list they are hidden,
    // as the NoMidiDevices case shows.
    Store().SoundSourceMidiDeviceNameList(HostStringList(OneDevice));
    EnvConfigForm& form = Open();
    // isVisible() is true only when the widget and all its ancestors are shown, so the window must
    // be open and the sound page current before the checks below mean anything.
    form.show();
    form.Tab->setCurrentWidget(form.SoundPage);
    EXPECT_FALSE(form.SoundQualityGroup->isVisible());
    EXPECT_FALSE(form.SoundQualityGroup->isEnabled());
    EXPECT_FALSE(form.SoundFMMixerGroup->isVisible());
    EXPECT_FALSE(form.FDDSeekSoundCheckBox->isVisible());
    EXPECT_TRUE(form.SoundVolumeGroup->isVisible());
    EXPECT_TRUE(form.SoundSourceGroup->isVisible());
    EXPECT_EQ(form.SoundVolumeGroup->y(), S(35));
    // In design pixels this is 35 + 181 - 115 = 101, but each term is rounded alone. At a canvas
    // width of 487 the sum is 35 + 182 - 116 = 101, whereas S(101) would give 102.
    EXPECT_EQ(form.SoundSourceGroup->y(), S(35) + S(181) - S(115));
    EXPECT_TRUE(form.SoundSourceMidiCheckBox->isVisible());
    EXPECT_TRUE(form.SoundSourceBeepCheckBox->isVisible());
}

// Host flags that hide or disable controls, while the controls stay loaded.
struct AdaptCase {
    // Also becomes the suffix of the generated test's name, so it must be unique in the table and
    // hold only characters valid in an identifier.
    const char* name;
    // Runs before the dialog exists, so whatever it sets is seen by the constructor.
    std::function<void(EnvConfig&)> store;
    // Runs with the first page current. Controls on the other pages are then not visible even when
    // nothing hid them, so a check has to use isHidden(), which reports the control's own state,
    // and not isVisible().
    std::function<void(EnvConfigForm&)> check;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it in its output; without
// it a case would be printed as raw bytes.
void PrintTo(const AdaptCase& c, std::ostream* out) {
    *out << c.name;
}

// DialogTest already brings in the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class AdaptTable : public DialogTest, public ::testing::WithParamInterface<AdaptCase> {};

TEST_P(AdaptTable, FollowsTheHostsFlags) {
    GetParam().store(Store());
    EnvConfigForm& form = Open();
    form.show();
    // Each page is made current once and its events are processed, so the checks also cover
    // anything that showing a page changes. The count is read from the widget because the DIP page
    // may have been removed.
    for (int i = 0; i < form.Tab->count(); ++i) {
        form.Tab->setCurrentIndex(i);
        QCoreApplication::processEvents();
    }
    form.Tab->setCurrentIndex(0);
    GetParam().check(form);
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, AdaptTable,
    ::testing::Values(AdaptCase{"BeepUnavailable",
                                [](EnvConfig& c) {
                                    c.SetSoundSourceBeep(false);
                                    // The stored choice is on although the source is unavailable.
                                    // The hidden box must still be checked, so that the dialog
                                    // goes on carrying the stored value.
                                    c.SoundSourceBeep(true);
                                },
                                [](EnvConfigForm& f) {
                                    EXPECT_TRUE(f.SoundSourceBeepCheckBox->isHidden());
                                    EXPECT_TRUE(f.SoundSourceBeepCheckBox->isChecked());
                                }},
                      AdaptCase{"NoMidiDevices", [](EnvConfig& c) { c.SoundSourceMidi(true); },
                                [](EnvConfigForm& f) {
                                    EXPECT_TRUE(f.SoundSourceMidiCheckBox->isHidden());
                                    EXPECT_TRUE(f.SoundSourceMidiDeviceComboBox->isHidden());
                                    EXPECT_TRUE(f.SoundSourceMidiCheckBox->isChecked());
                                }},
                      AdaptCase{"NoFullScreenModes", [](EnvConfig&) {},
                                [](EnvConfigForm& f) {
                                    EXPECT_FALSE(f.GraphicsFullscreenModeComboBox->isEnabled());
                                    EXPECT_EQ(f.GraphicsFullscreenModeComboBox->count(), 0);
                                }},
                      AdaptCase{"FullScreenModes",
                                [](EnvConfig& c) {
                                    c.FullScreenModeList(HostStringList(ThreeModes));
                                    // The mode is a zero-based index into the list, so 2 selects
                                    // "c", the last of the three.
                                    c.FullScreenMode(2);
                                },
                                [](EnvConfigForm& f) {
                                    EXPECT_TRUE(f.GraphicsFullscreenModeComboBox->isEnabled());
                                    EXPECT_EQ(f.GraphicsFullscreenModeComboBox->count(), 3);
                                    EXPECT_EQ(f.GraphicsFullscreenModeComboBox->currentIndex(), 2);
                                }},
                      AdaptCase{"FloppiesDisabled",
                                [](EnvConfig& c) {
                                    c.FDEnable(false);
                                    c.ResetFDSelect(true);
                                },
                                [](EnvConfigForm& f) {
                                    EXPECT_FALSE(f.ResetFDSelectCheckBox->isEnabled());
                                    EXPECT_TRUE(f.ResetFDSelectCheckBox->isChecked());
                                }},
                      AdaptCase{"QuickSaveHidden",
                                [](EnvConfig& c) {
                                    // Despite the name of the setting, the group is disabled and
                                    // stays in the layout: the check requires isHidden() to be
                                    // false. The stored QuickSave value still reaches the
                                    // checkbox.
                                    c.HideQuickSave(true);
                                    c.QuickSave(true);
                                },
                                [](EnvConfigForm& f) {
                                    EXPECT_FALSE(f.QuickSaveGroup->isEnabled());
                                    EXPECT_FALSE(f.ResetQuickSaveButton->isEnabled());
                                    EXPECT_FALSE(f.EnableQuickSaveCheckBox->isEnabled());
                                    EXPECT_FALSE(f.QuickSaveGroup->isHidden());
                                    EXPECT_TRUE(f.EnableQuickSaveCheckBox->isChecked());
                                }},
                      AdaptCase{
                          "DipBoxesFromValueAndMask",
                          [](EnvConfig& c) {
                              c.DipEnableSet(1);
                              // 0x105 has bits 0, 2 and 8 set. Boxes 0 and 2 are checked, and bit
                              // 8 has no box because a bank shows eight. The mask 0x0F enables
                              // boxes 0 to 3.
                              c.DipSet(0, 0x105);
                              c.DipMaskSet(0, 0x0F);
                              c.DipSet(1, 0x80);
                              c.DipMaskSet(1, 0x80);
                          },
                          [](EnvConfigForm& f) {
                              for (int i = 0; i < 8; ++i) {
                                  // Value and mask act independently: box i is checked by bit i of
                                  // the value and enabled by bit i of the mask. Boxes 1 and 3 of
                                  // the first bank are thus enabled but unchecked.
                                  EXPECT_EQ(f.DipCheckBox[0][i]->isChecked(), i == 0 || i == 2)
                                      << i;
                                  EXPECT_EQ(f.DipCheckBox[0][i]->isEnabled(), i < 4) << i;
                                  EXPECT_EQ(f.DipCheckBox[1][i]->isChecked(), i == 7) << i;
                                  EXPECT_EQ(f.DipCheckBox[1][i]->isEnabled(), i == 7) << i;
                              }
                          }},
                      AdaptCase{"NoPadPage", [](EnvConfig& c) { c.JoypadNum(0); },
                                [](EnvConfigForm& f) { EXPECT_EQ(f.JoypadTab->count(), 0); }},
                      AdaptCase{"OnePadPage", [](EnvConfig& c) { c.JoypadNum(1); },
                                [](EnvConfigForm& f) {
                                    // The assertion leaves the lambda before widget(0) is read,
                                    // which would be a null pointer on an empty tab widget.
                                    ASSERT_EQ(f.JoypadTab->count(), 1);
                                    EXPECT_EQ(f.JoypadTab->widget(0), f.Joypad1Page);
                                }},
                      AdaptCase{"NegativePadCount", [](EnvConfig& c) { c.JoypadNum(-1); },
                                [](EnvConfigForm& f) { EXPECT_EQ(f.JoypadTab->count(), 0); }},
                      AdaptCase{"ThreePadsShowTwoPages", [](EnvConfig& c) { c.JoypadNum(3); },
                                [](EnvConfigForm& f) { EXPECT_EQ(f.JoypadTab->count(), 2); }}),
    [](const ::testing::TestParamInfo<AdaptCase>& info) { return std::string(info.param.name); });

// Keypad places of digits 0..9 and gamepad places of logical buttons 0..9, design pixels.
constexpr int TenkeyX[10] = {145, 145, 195, 245, 145, 195, 245, 145, 195, 245};
// Indexed by digit together with TenkeyX: 7 is at (145, 96), top left, and 0 at (145, 246), under
// the 1. The step of 50 equals the key size, so the keys touch without overlapping.
constexpr int TenkeyY[10] = {246, 196, 196, 196, 146, 146, 146, 96, 96, 96};
// Indices 0 to 3 are up, down, left and right, and 4 to 9 are buttons 1 to 6. Index 4 is at (208,
// 98) and index 7 directly above it at (208, 52).
constexpr int PadX[10] = {77, 77, 38, 116, 208, 254, 300, 208, 254, 300};
constexpr int PadY[10] = {20, 98, 59, 59, 98, 98, 98, 52, 52, 52};

// The step is 21 except for the last one, from 160 to 180, so the positions are listed and not
// computed.
constexpr int DipX[8] = {34, 55, 76, 97, 118, 139, 160, 180};
constexpr int DipY[2] = {18, 24};

TEST_F(LayoutTest, DipBoxesSitInTheirBanksRows) {
    Store().DipEnableSet(1);
    EnvConfigForm& form = Open();
    for (int bank = 0; bank < 2; ++bank)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(form.DipCheckBox[bank][i]->geometry(),
                      QRect(S(DipX[i]), S(DipY[bank]), S(15), S(14)))
                << "bank " << bank + 1 << " box " << i;
}

TEST_F(LayoutTest, AssignmentControlsTakeTheirPlaceholdersPlaces) {
    Store().Tenkey(7, 'Q');
    // With six buttons the face buttons keep their unshifted places, which the comparison with
    // PadX and PadY needs; three or fewer would move them.
    Store().JoypadButtons(6);
    EnvConfigForm& form = Open();
    for (int d = 0; d < 10; ++d) {
        SCOPED_TRACE(d);
        TenkeyButton* key = form.TenkeyAssignButtons[d];
        ASSERT_NE(key, nullptr);
        const QString name = QStringLiteral("Tenkey%1Button").arg(d);
        EXPECT_EQ(key->objectName(), name);
        // The control takes over the placeholder's object name, so a placeholder left behind would
        // make this count 2.
        EXPECT_EQ(form.findChildren<QPushButton*>(name).size(), 1); // the placeholder is gone
        EXPECT_EQ(key->geometry(), QRect(S(TenkeyX[d]), S(TenkeyY[d]), S(50), S(50)));
        // QFontInfo reports the font really in use, so the size is known even if the font was set
        // in pixels, where QFont::pointSize() gives -1.
        EXPECT_EQ(QFontInfo(key->font()).pointSize(), 12);
        // Click focus lacks the Tab bit, so these keys are no stops when the player walks the
        // dialog with Tab.
        EXPECT_EQ(key->focusPolicy(), Qt::ClickFocus);
        EXPECT_FALSE(key->isHidden());
        EXPECT_EQ(key->parentWidget(), form.TenkeyGroup);
    }
    EXPECT_EQ(form.TenkeyAssignButtons[7]->KeyCode(), 'Q');
    static const char* const names[10] = {"UpButton", "DownButton", "LeftButton", "RightButton",
                                          "Button1",  "Button2",    "Button3",    "Button4",
                                          "Button5",  "Button6"};
    // The index is pad * 10 + logical button. For 14, i / 10 + 1 is 2 and i % 10 is 4, which gives
    // the name Joypad2Button1 and the place (208, 98) in the second panel.
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        JoypadButton* button = form.JoypadAssignButtons[i];
        const QString name = QStringLiteral("Joypad%1%2").arg(i / 10 + 1).arg(names[i % 10]);
        EXPECT_EQ(button->objectName(), name);
        EXPECT_EQ(form.findChildren<QPushButton*>(name).size(), 1);
        EXPECT_EQ(button->parentWidget(), form.JoypadPanel[i / 10]);
        EXPECT_EQ(button->geometry(), QRect(S(PadX[i % 10]), S(PadY[i % 10]), S(40), S(40)));
        EXPECT_EQ(QFontInfo(button->font()).pointSize(), 9);
        EXPECT_EQ(button->focusPolicy(), Qt::ClickFocus);
    }

    ASSERT_NE(form.ScreenCaptureHotkey, nullptr);
    // Unlike the keypad and pad placeholders, this one stays in the form, hidden, and serves as
    // the reference for the hotkey control's place.
    EXPECT_EQ(form.ScreenCaptureHotkey->geometry(), form.ScreenCaptureShortcutButton->geometry());
    EXPECT_EQ(form.ScreenCaptureHotkey->parentWidget(), form.ScreenCaptureGroup);
    EXPECT_TRUE(form.ScreenCaptureShortcutButton->isHidden());
}

// Every group's caption sits on its frame's top line, and what the group holds lies inside the
// frame, below that line.
TEST_F(LayoutTest, GroupCaptionsSitOnTheirFrames) {
    EnvConfigForm& form = Open();
    const QList<QGroupBox*> groups = form.findChildren<QGroupBox*>();
    ASSERT_FALSE(groups.isEmpty());
    for (QGroupBox* group : groups) {
        if (group->title().isEmpty())
            continue;
        SCOPED_TRACE(group->title().toStdString());
        QStyleOptionGroupBox option;
        // initFrom() copies only the widget's general state such as rectangle and font metrics.
        // The caption and the wanted sub-controls are added by hand, since the style computes the
        // label's rectangle from the text.
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect frame = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxFrame, group);
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, group);
        EXPECT_LE(label.top(), frame.top());
        EXPECT_GE(label.bottom(), frame.top());
        // Only direct children have coordinates relative to the group, the same system as the
        // frame's rectangle. Deeper widgets count from their own parent and can't be compared with
        // it.
        for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // The form is never shown in this test, so isVisible() would be false for every child;
            // isHidden() skips only those hidden on their own.
            if (child->isHidden() || qobject_cast<QStyle*>(child) != nullptr)
                continue;
            EXPECT_GT(child->y(), frame.top()) << child->objectName().toStdString();
        }
    }
}

// Face buttons move to the middle of the pad picture when the pad has few of them.
struct FaceCase {
    int buttons;
    std::array<bool, 6> visible;
    // Offsets from PadX, not positions. With two buttons, button 1 goes from x 208 to 242 and
    // button 2 from 254 to 299, so the gap between them grows from 46 to 57.
    std::array<int, 6> dx; // design pixels, buttons 1..6
    // One vertical shift for all six; -20 is upward and takes the lower row from y 98 to 78.
    int dy;
};

void PrintTo(const FaceCase& c, std::ostream* out) {
    *out << c.buttons << " buttons";
}

class FaceButtonTable : public DialogTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceButtonTable, PlacesAndHidesByTheButtonCount) {
    const FaceCase& c = GetParam();
    Store().JoypadButtons(c.buttons);
    EnvConfigForm& form = Open();
    const double scale = form.Canvas->width() / 484.0;
    for (int pad = 0; pad < 2; ++pad)
        for (int j = 0; j < 6; ++j) {
            SCOPED_TRACE(::testing::Message() << "pad " << pad << " button " << j + 1);
            // Skips the four directions of the pad: button 3 of the second pad has j = 2 and index
            // 10 + 4 + 2 = 16.
            const int index = pad * 10 + 4 + j;
            // The base place and the shift are rounded separately, as the expected value below is.
            // Rounding their sum once could differ by a pixel.
            const QPoint moved = form.JoypadAssignButtons[index]->pos() -
                                 QPoint(qRound(PadX[4 + j] * scale), qRound(PadY[4 + j] * scale));
            // Hidden buttons have their position checked too, so the shift applies to the whole
            // set and not just to the buttons the pad has.
            EXPECT_EQ(!form.JoypadAssignButtons[index]->isHidden(), c.visible[j]);
            EXPECT_EQ(moved, QPoint(qRound(c.dx[j] * scale), qRound(c.dy * scale)));
        }
}

// The rows cover each side of the thresholds: up to two buttons move right and up, three move up
// only, and from four on nothing moves.
INSTANTIATE_TEST_SUITE_P(
    Dialog, FaceButtonTable,
    ::testing::Values(FaceCase{0, {0, 0, 0, 0, 0, 0}, {34, 45, 34, 34, 34, 34}, -20},
                      FaceCase{1, {1, 0, 0, 0, 0, 0}, {34, 45, 34, 34, 34, 34}, -20},
                      FaceCase{2, {1, 1, 0, 0, 0, 0}, {34, 45, 34, 34, 34, 34}, -20},
                      FaceCase{3, {1, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, -20},
                      FaceCase{4, {1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 0, 0}, 0},
                      FaceCase{6, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, 0}),
    [](const ::testing::TestParamInfo<FaceCase>& info) {
        return "Buttons" + std::to_string(info.param.buttons);
    });

TEST_F(LayoutTest, PollingTimerRunsEvery16Milliseconds) {
    EnvConfigForm& form = Open();
    ASSERT_NE(form.JoypadTimer, nullptr);
    // Open() only constructs the dialog, so the timer has to be running before the window is ever
    // shown.
    EXPECT_TRUE(form.JoypadTimer->isActive());
    EXPECT_EQ(form.JoypadTimer->interval(), 16);
}

TEST_F(LayoutTest, LoadingAStoredQuickSaveAsksNothing) {
    Store().QuickSave(true);
    SeenBox seen;
    // Armed before Open(), because a message box raised during construction would run its own
    // event loop and block the test with nobody to answer it.
    QPointer<QTimer> answer = AnswerNextBox(QMessageBox::No, &seen);
    EnvConfigForm& form = Open();
    form.show();
    // Runs the event loop for a while, so a question posted for later would also have come up by
    // now.
    QTest::qWait(30);
    EXPECT_FALSE(seen.shown);
    EXPECT_TRUE(form.EnableQuickSaveCheckBox->isChecked());
    // No box came, so the timer may still be waiting. QPointer turns null if the timer has already
    // been destroyed, and deleting null does nothing.
    delete answer.data();
}

TEST_F(LayoutTest, ContentScrollsWhenTheWindowIsMadeSmaller) {
    EnvConfigForm& form = Open();
    const QSize full = form.size();
    EXPECT_EQ(form.minimumSize(), form.maximumSize()); // no resizing by the player
    form.show();
    EXPECT_EQ(form.Content->horizontalScrollBar()->maximum(), 0);
    // The dialog's minimum and maximum sizes are equal, so resize() would be clamped back to them;
    // setFixedSize() moves both limits.
    form.setFixedSize(full.width() - 100, full.height() - 80);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Content->size(), form.size());
    EXPECT_GT(form.Content->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(form.Content->verticalScrollBar()->maximum(), 0);
    // The canvas keeps its full size and the scroll area shows a part of it, so the controls are
    // neither squeezed nor moved.
    EXPECT_EQ(form.Canvas->size(), full);
}

TEST_F(LayoutTest, CloseBoxOnlyAndNoIcon) {
    EnvConfigForm& form = Open();
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);
    EXPECT_FALSE(form.isSizeGripEnabled());
}

// What Tab reaches, in order, starting from the dialog's first focus.
QList<QWidget*> TabChain(QWidget* window) {
    QList<QWidget*> chain;
    // The focus chain is a ring, so the walk ends on coming back to the window. Only the focus
    // policy is tested, which means hidden or disabled controls are listed too.
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w;
    }
    return chain;
}

TEST_F(LayoutTest, TabWalksThePagesBeforeTheThreeButtons) {
    EnvConfigForm& form = Open();
    const QList<QWidget*> chain = TabChain(&form);
    // The three buttons and at least one stop before them are needed; with fewer than three
    // entries the start index for mid() below would be negative.
    ASSERT_GE(chain.size(), 4);
    EXPECT_TRUE(form.Tab->isAncestorOf(chain.first())) << "first stop: the page tabs";
    const QList<QWidget*> last3 = chain.mid(chain.size() - 3);
    EXPECT_EQ(last3, (QList<QWidget*>{form.OKButton, form.CancelButton, form.ApplyButton}));
    for (QWidget* w : chain.mid(0, chain.size() - 3)) {
        EXPECT_TRUE(form.Tab->isAncestorOf(w)) << w->objectName().toStdString();
        // The scroll arrows are children of the tab bar and so lie inside form.Tab as well; the
        // ancestor check alone would accept them.
        EXPECT_EQ(qobject_cast<QToolButton*>(w), nullptr) << "the tab bar's scroll arrows";
    }
    EXPECT_LT(chain.indexOf(form.ResetSystemButton), chain.indexOf(form.BackgroundRunCheckBox));
    const qsizetype hotkey = chain.indexOf(form.ScreenCaptureHotkey);
    // An absent hotkey gives -1, and the next check would then look at the first entry of the
    // chain.
    ASSERT_GE(hotkey, 0);
    // value() returns null past the end, so a hotkey in last place fails the comparison, while
    // at() would abort a debug build.
    EXPECT_EQ(chain.value(hotkey + 1), form.ScreenCaptureConfigButton);
}

} // namespace
} // namespace kroui::test
