// SPDX-License-Identifier: MIT
// Page resets and the dialog's actions beyond its own controls: questions, the quick-save
// erase, the volume mixer, the still-image options, the capture folder and Print Screen.
#include "api/host_text.h"
#include "env_config_form_fixture.h"

#include "platform/shell.h"
#include "settingsdialog/hotkey_button.h"
#include "settingsdialog/ss_config_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace kroui::test {
namespace {

// Opens the settings dialog on a store with a recording host, clicks its action buttons and checks
// the controls, the store and the recorded events. The page resets and the question boxes are
// parameter tables, whose rows prepare the store or an answer and state the expected outcome. A
// modal box holds up the click that opens it, so its answer is scheduled beforehand. Documents
// paths are made predictable by pointing HOME at a temporary folder. Folder choosers are not modal
// and are driven directly after the click.
const char* const TwoDevices[] = {"Synth A", "Synth B", nullptr};
// The closing null marks the end of the list, since no count is passed along with it.
const char* const TwoModes[] = {"640x480", "800x600", nullptr};

// The desktop's documents folder lives under a home of the test's own.
class ActionsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(m_Home.isValid());
        // Saved before it is replaced, so that TearDown can give the process its own home back for
        // later tests.
        m_SavedHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_Home.path()));
        // Either variable could lead the documents lookup away from the temporary home, so both
        // are removed and the folder resolves below HOME.
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOCUMENTS_DIR");
    }
    void TearDown() override {
        qputenv("HOME", m_SavedHome);
        DialogTest::TearDown();
    }

public:
    // Public because the check functions in the reset table are lambdas outside the class and get
    // the test only by reference.
    QString Documents() const { return m_Home.path() + QStringLiteral("/Documents"); }

protected:
    // Removes its folder when the test object is destroyed, which is after TearDown has restored
    // HOME.
    QTemporaryDir m_Home;
    QByteArray m_SavedHome;
};

// Each reset changes only its page's controls; the store and the host hear nothing.
struct ResetCase {
    // Also used as the test's name suffix, so it must be unique in the table and contain only
    // letters, digits or underscores.
    const char* name;
    // Runs before the dialog is opened, so that the controls start from these values.
    std::function<void(EnvConfig&)> store;
    std::function<QPushButton*(EnvConfigForm&)> button;
    // Runs right after the click, with the dialog still open and nothing applied.
    std::function<void(EnvConfigForm&, const ActionsTest&)> check;
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const ResetCase& c, std::ostream* out) {
    *out << c.name;
}

class ResetTable : public ActionsTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetTable, RestoresThePagesControlsOnly) {
    Settle(Store());
    GetParam().store(Store());
    EnvConfigForm& form = Open();
    // Discards what preparing and opening sent to the host, so the later empty check covers the
    // reset alone.
    Take();
    // A copy, not a reference: comparing the store with itself would hide a reset that wrote to
    // it.
    const EnvConfig before = Store();
    QTest::mouseClick(GetParam().button(form), Qt::LeftButton);
    GetParam().check(form, *this);
    EXPECT_TRUE(Take().empty());
    // One sample each from several pages, to show that the click changed controls but not stored
    // settings.
    EXPECT_EQ(Store().ScreenCapturePath(), before.ScreenCapturePath());
    EXPECT_EQ(Store().Tenkey(0), before.Tenkey(0));
    EXPECT_EQ(Store().SoundQuality(), before.SoundQuality());
    EXPECT_EQ(Store().BackgroundRun(), before.BackgroundRun());
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, ResetTable,
    ::testing::Values(ResetCase{"System", [](EnvConfig&) {},
                                [](EnvConfigForm& f) { return f.ResetSystemButton; },
                                [](EnvConfigForm& f, const ActionsTest&) {
                                    EXPECT_TRUE(f.BackgroundRunCheckBox->isChecked());
                                    EXPECT_TRUE(f.ResetFDSelectCheckBox->isChecked());
                                }},
                      ResetCase{"GraphicsWithModes",
                                [](EnvConfig& c) {
                                    // With two modes and the second one stored, a reset to index 0
                                    // is a visible change.
                                    c.FullScreenModeList(HostStringList(TwoModes));
                                    c.FullScreenMode(1);
                                },
                                [](EnvConfigForm& f) { return f.ResetGraphicsButton; },
                                [](EnvConfigForm& f, const ActionsTest&) {
                                    EXPECT_EQ(f.GraphicsFullscreenModeComboBox->currentIndex(), 0);
                                }},
                      ResetCase{"GraphicsWithoutModes", [](EnvConfig&) {},
                                [](EnvConfigForm& f) { return f.ResetGraphicsButton; },
                                [](EnvConfigForm& f, const ActionsTest&) {
                                    EXPECT_EQ(f.GraphicsFullscreenModeComboBox->count(), 0);
                                    // An empty combo box has no item to select, so the reset must
                                    // leave -1 and must not force index 0.
                                    EXPECT_EQ(f.GraphicsFullscreenModeComboBox->currentIndex(), -1);
                                    EXPECT_FALSE(f.GraphicsFullscreenModeComboBox->isEnabled());
                                }},
                      ResetCase{"SoundWithDevices",
                                [](EnvConfig& c) {
                                    // The stored values are the opposite of what the check
                                    // expects, so a reset that did nothing would fail. The second
                                    // device is stored for the same reason, as the reset selects
                                    // the first.
                                    c.SoundQuality(0);
                                    c.SoundSourceBeep(false);
                                    c.SoundSourceFM(false);
                                    c.SoundSourceMidi(false);
                                    c.SoundFddSeek(true);
                                    c.SoundSourceMidiDeviceNameList(HostStringList(TwoDevices));
                                    c.SoundSourceMidiDeviceName("Synth B");
                                },
                                [](EnvConfigForm& f) { return f.ResetSoundButton; },
                                [](EnvConfigForm& f, const ActionsTest&) {
                                    EXPECT_TRUE(f.SoundQualityHighRadioButton->isChecked());
                                    EXPECT_FALSE(f.SoundQualityNoneRadioButton->isChecked());
                                    EXPECT_TRUE(f.SoundSourceBeepCheckBox->isChecked());
                                    EXPECT_TRUE(f.SoundSourceFMCheckBox->isChecked());
                                    EXPECT_TRUE(f.SoundSourceMidiCheckBox->isChecked());
                                    EXPECT_EQ(f.SoundSourceMidiDeviceComboBox->currentIndex(), 0);
                                    EXPECT_FALSE(f.FDDSeekSoundCheckBox->isChecked());
                                }},
                      ResetCase{"SoundWithoutDevices",
                                [](EnvConfig& c) {
                                    c.SoundSourceBeep(false);
                                    c.SoundSourceMidi(false);
                                },
                                [](EnvConfigForm& f) { return f.ResetSoundButton; },
                                [](EnvConfigForm& f, const ActionsTest&) {
                                    // Without devices the list stays empty, but the MIDI box is
                                    // still switched back on.
                                    EXPECT_EQ(f.SoundSourceMidiDeviceComboBox->count(), 0);
                                    EXPECT_TRUE(f.SoundSourceBeepCheckBox->isChecked());
                                    EXPECT_TRUE(f.SoundSourceFMCheckBox->isChecked());
                                    EXPECT_TRUE(f.SoundSourceMidiCheckBox->isChecked());
                                }},
                      ResetCase{"Tenkey",
                                [](EnvConfig& c) {
                                    // Stores the letters A to J; the reset has to show 0x60 + d
                                    // instead, so digit 3 goes from 'D' to 0x63.
                                    for (int d = 0; d < 10; ++d)
                                        c.Tenkey(d, 'A' + d);
                                },
                                [](EnvConfigForm& f) { return f.ResetTenkeyButton; },
                                [](EnvConfigForm& f, const ActionsTest&) {
                                    for (int d = 0; d < 10; ++d)
                                        EXPECT_EQ(f.TenkeyAssignButtons[d]->KeyCode(), 0x60 + d)
                                            << d;
                                }},
                      ResetCase{"Joypad",
                                [](EnvConfig& c) {
                                    c.Joypad(true);
                                    // Pad 1, button 9 is dialog button 1 * 10 + 9 = 19. It is
                                    // stored as a key, so the reset must restore the type as well
                                    // as the joystick number and the default control.
                                    c.JoypadAssignType(1, 9, 0);
                                    c.JoypadAssignOption1(1, 9, 'Z');
                                    c.JoypadAssignOption2(1, 9, 0);
                                },
                                [](EnvConfigForm& f) { return f.ResetJoypadButton; },
                                [](EnvConfigForm& f, const ActionsTest&) {
                                    EXPECT_FALSE(f.EnableJoypadCheckBox->isChecked());
                                    EXPECT_EQ(f.JoypadAssignButtons[19]->AssignType(), 1u);
                                    EXPECT_EQ(f.JoypadAssignButtons[19]->AssignOption1(), 1);
                                    EXPECT_EQ(f.JoypadAssignButtons[19]->AssignOption2(),
                                              assign_jdef[9]);
                                }},
                      ResetCase{"Misc",
                                [](EnvConfig& c) {
                                    // The title becomes the last part of the default capture
                                    // folder, here Documents/KRO/SCREEN/Game.
                                    c.Title("Game");
                                    c.QuickSave(true);
                                    c.ScreenCaptureKeyCode(0x0353);
                                    c.ScreenCaptureFileType(2);
                                    c.ScreenCapturePngOption(1);
                                    c.ScreenCaptureJpegOption(20);
                                },
                                [](EnvConfigForm& f) { return f.ResetMiscButton; },
                                [](EnvConfigForm& f, const ActionsTest& t) {
                                    EXPECT_FALSE(f.EnableQuickSaveCheckBox->isChecked());
                                    EXPECT_EQ(f.ScreenCaptureHotkey->Hotkey(), 0x2Cu);
                                    EXPECT_EQ(f.ScreenCaptureOptCfg->GrpType(), 1);
                                    EXPECT_EQ(f.ScreenCaptureOptCfg->PngCompLevel(), 6);
                                    EXPECT_EQ(f.ScreenCaptureOptCfg->JpegQuality(), 80);
                                    EXPECT_EQ(f.ScreenCapturePathTextBox->text(),
                                              t.Documents() + QStringLiteral("/KRO/SCREEN/Game"));
                                }},
                      ResetCase{"MiscWithEmptyTitle", [](EnvConfig& c) { c.Title(""); },
                                [](EnvConfigForm& f) { return f.ResetMiscButton; },
                                [](EnvConfigForm& f, const ActionsTest& t) {
                                    // An empty title leaves the path ending in a slash; the row
                                    // after this one expects the same when no title was set at
                                    // all.
                                    EXPECT_EQ(f.ScreenCapturePathTextBox->text(),
                                              t.Documents() + QStringLiteral("/KRO/SCREEN/"));
                                }},
                      ResetCase{"MiscWithoutTitle", [](EnvConfig&) {},
                                [](EnvConfigForm& f) { return f.ResetMiscButton; },
                                [](EnvConfigForm& f, const ActionsTest& t) {
                                    EXPECT_EQ(f.ScreenCapturePathTextBox->text(),
                                              t.Documents() + QStringLiteral("/KRO/SCREEN/"));
                                }}),
    [](const ::testing::TestParamInfo<ResetCase>& info) { return std::string(info.param.name); });

// The two texts differ only by the sentence on MIDI. Adjacent literals are joined by the compiler,
// so the places where they are split have no effect on the text.
const QString WarningWithMidi =
    QStringLiteral("クイックセーブ機能を有効にした後に発生した問題は、\nサポート対象外となります。"
                   "\nまた、MIDIを使用"
                   "した場合音楽が一時的に正常に再生されません。\nそれでもよろしいですか?");
const QString WarningWithoutMidi =
    QStringLiteral("クイックセーブ機能を有効にした後に発生した問題は、\nサポート対象外となります。"
                   "\nそれでもよろしいで"
                   "すか?");

struct QuickSaveCase {
    const char* name;
    // Decides which of the two warnings is expected.
    bool midiDevices;
    QMessageBox::StandardButton answer;
    QString text;
    // Yes keeps the new check mark, No takes it back.
    bool checkedAfter;
};

void PrintTo(const QuickSaveCase& c, std::ostream* out) {
    *out << c.name;
}

class QuickSaveQuestion : public ActionsTest,
                          public ::testing::WithParamInterface<QuickSaveCase> {};

TEST_P(QuickSaveQuestion, AsksBeforeSwitchingOn) {
    const QuickSaveCase& c = GetParam();
    // The device list has to be in the store before the dialog opens for the question to mention
    // MIDI.
    if (c.midiDevices)
        Store().SoundSourceMidiDeviceNameList(HostStringList(TwoDevices));
    EnvConfigForm& form = Open();
    form.show();
    form.Tab->setCurrentWidget(form.MiscPage);
    // Filled while the box is open, because the box is already gone when the checks below run.
    SeenBox seen;
    AnswerNextBox(c.answer, &seen);
    QTest::mouseClick(form.EnableQuickSaveCheckBox, Qt::LeftButton);
    // Fatal, since without a box the fields compared below would hold nothing from it.
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, c.text);
    EXPECT_EQ(seen.title, QStringLiteral("確認"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(seen.yesText, QStringLiteral("はい(&Y)"));
    EXPECT_EQ(seen.noText, QStringLiteral("いいえ(&N)"));
    EXPECT_EQ(form.EnableQuickSaveCheckBox->isChecked(), c.checkedAfter);
    EXPECT_FALSE(Store().QuickSave()); // only Apply writes it
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, QuickSaveQuestion,
    ::testing::Values(
        QuickSaveCase{"YesWithMidi", true, QMessageBox::Yes, WarningWithMidi, true},
        QuickSaveCase{"NoWithMidi", true, QMessageBox::No, WarningWithMidi, false},
        QuickSaveCase{"YesWithoutMidi", false, QMessageBox::Yes, WarningWithoutMidi, true},
        QuickSaveCase{"NoWithoutMidi", false, QMessageBox::No, WarningWithoutMidi, false}),
    [](const ::testing::TestParamInfo<QuickSaveCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(ActionsTest, SwitchingQuickSaveOffAsksNothing) {
    // Starting from on makes the click a switch-off, the direction that needs no consent.
    Store().QuickSave(true);
    EnvConfigForm& form = Open();
    form.show();
    form.Tab->setCurrentWidget(form.MiscPage);
    SeenBox seen;
    // Set up although no box is expected: if one did appear, it would be answered and recorded and
    // would not block the test.
    QPointer<QTimer> answer = AnswerNextBox(QMessageBox::No, &seen);
    QTest::mouseClick(form.EnableQuickSaveCheckBox, Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_FALSE(seen.shown);
    EXPECT_FALSE(form.EnableQuickSaveCheckBox->isChecked());
    // With no box to answer, the timer may still be pending and could act on a later box. The
    // QPointer is null if the timer is already gone, and deleting null does nothing.
    delete answer.data();
}

TEST_F(ActionsTest, KeyboardToggleAsksToo) {
    EnvConfigForm& form = Open();
    form.show();
    form.Tab->setCurrentWidget(form.MiscPage);
    form.EnableQuickSaveCheckBox->setFocus();
    SeenBox seen;
    AnswerNextBox(QMessageBox::No, &seen);
    // Space toggles a focused check box without any mouse event, so the question must hang on the
    // toggle and not on the click.
    QTest::keyClick(form.EnableQuickSaveCheckBox, Qt::Key_Space);
    EXPECT_TRUE(seen.shown);
    EXPECT_FALSE(form.EnableQuickSaveCheckBox->isChecked());
}

// The erase goes to the host at once, whatever happens to the dialog afterwards.
struct EraseCase {
    const char* name;
    QMessageBox::StandardButton answer;
    // What the host must have heard right after the answer, before the dialog is closed.
    std::vector<Event> expected;
};

void PrintTo(const EraseCase& c, std::ostream* out) {
    *out << c.name;
}

class EraseQuestion : public ActionsTest, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraseQuestion, ErasesOnlyOnYes) {
    Settle(Store());
    EnvConfigForm& form = Open();
    form.show();
    form.Tab->setCurrentWidget(form.MiscPage);
    // Empties the record so that the next Take holds only the outcome of the question.
    Take();
    SeenBox seen;
    AnswerNextBox(GetParam().answer, &seen);
    QTest::mouseClick(form.ResetQuickSaveButton, Qt::LeftButton);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text, QStringLiteral("クイックセーブをすべて消去します。\nよろしいですか?"));
    EXPECT_EQ(seen.title, QStringLiteral("確認"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.yesText, QStringLiteral("はい(&Y)"));
    EXPECT_EQ(seen.noText, QStringLiteral("いいえ(&N)"));
    // Taken while the dialog is still open, which shows that the erase does not wait for Apply. It
    // also empties the record for the check after Cancel.
    EXPECT_EQ(Take(), GetParam().expected);
    QTest::mouseClick(form.CancelButton, Qt::LeftButton);
    // Cancel neither repeats nor withdraws the erase; closing sends just the two capture key
    // events.
    EXPECT_EQ(Take(), (std::vector<Event>{
                          Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_SCREENCAPTURE_KEY, 0),
                          Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_MOVIECAPTURE_KEY, 0)}));
}

INSTANTIATE_TEST_SUITE_P(
    Dialog, EraseQuestion,
    ::testing::Values(EraseCase{"Yes",
                                QMessageBox::Yes,
                                {Config(KROLIB_UI_CONFIG_MISC, KROLIB_UI_MISC_QUICKSAVE_ERASE, 0)}},
                      EraseCase{"No", QMessageBox::No, {}}),
    [](const ::testing::TestParamInfo<EraseCase>& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, VolumeMixerStartsTheFirstProgramThatRuns) {
    // The missing program is skipped and the search stops at the first that starts, so "false" is
    // not reached. Both true and false are standard commands that exit at once.
    EXPECT_EQ(platform::StartFirstProgram({"kroui-no-such-mixer", "true", "false"}),
              QStringLiteral("true"));
    EXPECT_EQ(platform::StartFirstProgram({"true", "kroui-no-such-mixer"}), QStringLiteral("true"));
    EXPECT_EQ(platform::StartFirstProgram({}), std::nullopt);
    // A name is a program, never a command line.
    EXPECT_FALSE(platform::StartProgram(QStringLiteral("true; false")));
    EXPECT_FALSE(platform::StartProgram(QString()));
}

TEST_F(ActionsTest, VolumeMixerStartedQuietly) {
    EnvConfigForm& form = Open();
    // Replaces the list of candidates, so the test does not depend on a mixer being installed. The
    // second entry starts, and that is enough for no box to appear.
    form.VolumeMixerPrograms({"kroui-no-such-mixer", "true"});
    form.show();
    form.Tab->setCurrentWidget(form.SoundPage);
    SeenBox seen;
    QPointer<QTimer> answer = AnswerNextBox(QMessageBox::Ok, &seen);
    QTest::mouseClick(form.SoundVolumeButton, Qt::LeftButton);
    // Leaves time for a box that shows up late to be caught by the pending answer.
    QTest::qWait(20);
    EXPECT_FALSE(seen.shown);
    delete answer.data();
}

TEST_F(ActionsTest, NoVolumeMixerShowsTheErrorBox) {
    EnvConfigForm& form = Open();
    // Both names must be missing: a single program that starts would suppress the error box.
    form.VolumeMixerPrograms({"kroui-no-such-mixer", "kroui-no-such-mixer-either"});
    form.show();
    form.Tab->setCurrentWidget(form.SoundPage);
    SeenBox seen;
    AnswerNextBox(QMessageBox::Ok, &seen);
    QTest::mouseClick(form.SoundVolumeButton, Qt::LeftButton);
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.text,
              QStringLiteral("ボリュームコントロール(音量ミキサ)を起動できませんでした"));
    EXPECT_EQ(seen.title, QStringLiteral("エラー"));
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, QMessageBox::Ok);
}

TEST_F(ActionsTest, StillImageOptionsShowModallyOverTheDialog) {
    Store().ScreenCaptureFileType(2);
    EnvConfigForm& form = Open();
    form.show();
    form.Tab->setCurrentWidget(form.MiscPage);
    QWidget* seen = nullptr;
    // Fires while the click below is still held up by the modal window. Hiding a QDialog ends its
    // event loop, which lets the click return.
    QTimer::singleShot(20, [&seen] {
        seen = QApplication::activeModalWidget();
        if (seen)
            seen->hide();
    });
    QTest::mouseClick(form.ScreenCaptureConfigButton, Qt::LeftButton);
    // The window belongs to the form and is only hidden, so the pointer noted in the timer can
    // still be compared.
    EXPECT_EQ(seen, form.ScreenCaptureOptCfg);
    EXPECT_EQ(form.ScreenCaptureOptCfg->parentWidget(), &form);
    // Type 2 came from the store, so the options window was filled when the dialog opened.
    EXPECT_EQ(form.ScreenCaptureOptCfg->GrpType(), 2);
}

class FolderChooserTest : public ActionsTest {
protected:
    // Finds choosers through their parent, which is the form; a chooser without that parent would
    // not be listed.
    QList<QFileDialog*> Choosers() { return Form().findChildren<QFileDialog*>(); }

    // QFileDialog declares accept as protected, so it is invoked by name through the meta-object.
    // The directory is set first, so that the selection is made from the right place.
    static void Confirm(QFileDialog* chooser, const QString& folder) {
        chooser->setDirectory(folder);
        chooser->selectFile(folder);
        QMetaObject::invokeMethod(chooser, "accept");
    }
};

TEST_F(FolderChooserTest, EmptyBoxStartsInTheProgramsFolder) {
    EnvConfigForm& form = Open();
    form.show();
    form.Tab->setCurrentWidget(form.MiscPage);
    QTest::mouseClick(form.ScreenCapturePathButton, Qt::LeftButton);
    ASSERT_EQ(Choosers().size(), 1);
    QFileDialog* chooser = Choosers()[0];
    // Not modal, so the click returns with the chooser still open and no timer is needed to reach
    // it.
    EXPECT_FALSE(chooser->isModal());
    EXPECT_TRUE(chooser->isVisible());
    EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
    EXPECT_TRUE(chooser->testOption(QFileDialog::ShowDirsOnly));
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("保存先を選択してください"));
    // Canonical paths are compared because a symbolic link in either path would make equal folders
    // look different.
    EXPECT_EQ(QDir(chooser->directory()).canonicalPath(),
              QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    auto* newFolder = chooser->findChild<QWidget*>(QStringLiteral("newFolderButton"));
    // The button is looked up by the object name in Qt's own dialog; a chooser that has no such
    // button passes as well.
    EXPECT_TRUE(newFolder == nullptr || newFolder->isHidden());
    EXPECT_TRUE(form.isVisible()); // the dialog never waits
}

TEST_F(FolderChooserTest, TwoChoosersEachWriteTheirFolder) {
    QTemporaryDir first, second;
    // The stored path fills the box, and the chooser starts from there.
    Store().ScreenCapturePath(QFile::encodeName(first.path()).constData());
    EnvConfigForm& form = Open();
    form.show();
    form.Tab->setCurrentWidget(form.MiscPage);
    QTest::mouseClick(form.ScreenCapturePathButton, Qt::LeftButton);
    // A second click opens another chooser beside the first instead of reusing it.
    QTest::mouseClick(form.ScreenCapturePathButton, Qt::LeftButton);
    const auto choosers = Choosers();
    ASSERT_EQ(choosers.size(), 2);
    EXPECT_EQ(QDir(choosers[0]->directory()).canonicalPath(), QDir(first.path()).canonicalPath());
    // Confirmed in reverse order of opening: each one writes its own folder, and the box shows
    // whichever was confirmed last.
    Confirm(choosers[1], second.path());
    EXPECT_EQ(QDir(form.ScreenCapturePathTextBox->text()).canonicalPath(),
              QDir(second.path()).canonicalPath());
    Confirm(choosers[0], first.path());
    EXPECT_EQ(QDir(form.ScreenCapturePathTextBox->text()).canonicalPath(),
              QDir(first.path()).canonicalPath());
}

// Input that comes from the window system, where modality is enforced.
void TypeIntoWindow(QWidget* widget, const char* text) {
    // Keys go to the window handle, which takes them through Qt's check for windows blocked by a
    // modal one. Sent to the widget directly, they would skip that check and prove nothing.
    for (const char* c = text; *c; ++c)
        QTest::keyClick(widget->window()->windowHandle(), *c);
}

TEST_F(FolderChooserTest, ChooserAndDialogBothTakeInputWhileTheDialogIsModal) {
    EnvConfigForm& form = Open();
    QString typed, blockedTyped;
    bool toggled = false;
    // Queued before exec, so these steps run inside the modal loop of the dialog.
    QTimer::singleShot(0, [&] {
        form.Tab->setCurrentWidget(form.MiscPage);
        QTest::mouseClick(form.ScreenCapturePathButton, Qt::LeftButton);
        // Yields null if no chooser was opened; the condition below then skips the typing, and the
        // empty result fails after exec returns.
        QFileDialog* chooser = Choosers().value(0);
        // A parentless window during the modal dialog is blocked: the control case.
        QLineEdit stray;
        stray.show();
        // Both windows have to be exposed before input is sent through their handles.
        if (chooser && QTest::qWaitForWindowExposed(chooser) &&
            QTest::qWaitForWindowExposed(&stray)) {
            auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            chooser->activateWindow();
            name->setFocus();
            name->clear();
            TypeIntoWindow(name, "abc");
            typed = name->text();
            stray.activateWindow();
            stray.setFocus();
            TypeIntoWindow(&stray, "abc");
            // This must stay empty. If the stray window took the keys, modality would not be in
            // force and the text typed into the chooser would say nothing.
            blockedTyped = stray.text();
        }
        QCheckBox* box = form.BackgroundRunCheckBox;
        form.Tab->setCurrentWidget(form.SystemPage);
        // The click goes to the form's window, so the centre of the box is converted from the
        // box's own coordinates to the form's.
        const QPoint at = box->mapTo(&form, box->rect().center());
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, at);
        toggled = box->isChecked();
        // Ends exec; without it the test would never get to the checks below.
        form.reject();
    });
    form.exec();
    EXPECT_EQ(typed, QStringLiteral("abc"));
    EXPECT_EQ(blockedTyped, QString());
    EXPECT_TRUE(toggled);
}

TEST_F(FolderChooserTest, CancelledChooserChangesNothing) {
    EnvConfigForm& form = Open();
    form.show();
    // Put only into the text box, so the check shows that rejecting the chooser leaves even an
    // unsaved edit alone.
    form.ScreenCapturePathTextBox->setText(QStringLiteral("/kept"));
    QTest::mouseClick(form.ScreenCapturePathButton, Qt::LeftButton);
    ASSERT_EQ(Choosers().size(), 1);
    Choosers()[0]->reject();
    EXPECT_EQ(form.ScreenCapturePathTextBox->text(), QStringLiteral("/kept"));
}

TEST_F(FolderChooserTest, ClosingTheDialogEndsItsChoosers) {
    EnvConfigForm& form = Open();
    form.show();
    QTest::mouseClick(form.ScreenCapturePathButton, Qt::LeftButton);
    // Becomes null when the chooser is destroyed, so it can be tested after the dialog has closed.
    QPointer<QFileDialog> chooser = Choosers().value(0);
    ASSERT_TRUE(chooser);
    QTest::mouseClick(form.CancelButton, Qt::LeftButton);
    // Objects released with deleteLater go only when this event is delivered, so it is flushed
    // here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Either ending will do: the chooser is destroyed, or it still exists but no longer shows.
    EXPECT_TRUE(!chooser || !chooser->isVisible());
}

TEST_F(ActionsTest, PrintScreenReachesTheCaptureBoxOnlyWithFocus) {
    Store().ScreenCaptureKeyCode(0x0353);
    EnvConfigForm& form = Open();
    form.show();
    form.activateWindow();
    form.Tab->setCurrentWidget(form.MiscPage);
    form.ScreenCapturePathTextBox->setFocus();
    // With the focus in the path box the stored 0x0353 must stay; once the hotkey box has the
    // focus, the same call gives 0x2C.
    form.PressPrintScreenKey();
    EXPECT_EQ(form.ScreenCaptureHotkey->Hotkey(), 0x0353u);
    form.ScreenCaptureHotkey->setFocus();
    // The focus may arrive only after events are processed, so it is waited for before the key is
    // sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ScreenCaptureHotkey->hasFocus(); }));
    form.PressPrintScreenKey();
    EXPECT_EQ(form.ScreenCaptureHotkey->Hotkey(), 0x2Cu);
}

// A click arms the button and gives it the keyboard, so the next key lands on it, on either page.
TEST_F(ActionsTest, ClickedAssignmentButtonTakesTheNextKey) {
    EnvConfigForm& form = Open();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    struct Case {
        QWidget* page;
        // The common base is enough for arming and focus; how the taken key is read differs by
        // button type and is left to the function below.
        AssignButton* button;
        std::function<bool()> tookQ;
    };
    const Case cases[] = {
        {form.TenkeyPage, form.TenkeyAssignButtons[7],
         [&] { return form.TenkeyAssignButtons[7]->KeyCode() == 'Q'; }},
        {form.JoypadPage, form.JoypadAssignButtons[4],
         [&] {
             const JoypadButton* b = form.JoypadAssignButtons[4];
             // The type is checked too, because the button has to switch from a joystick control
             // to a key.
             return b->AssignType() == 0 && b->AssignOption1() == 'Q';
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        // The page has to be in front, since a button on a hidden page cannot take the focus.
        form.Tab->setCurrentWidget(c.page);
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_TRUE(c.button->Pushed());
        EXPECT_TRUE(c.button->hasFocus());
        // Sent to whichever widget has the focus, not to the button by name, so it arrives only if
        // the click really moved the keyboard there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q);
        EXPECT_TRUE(c.tookQ());
        EXPECT_FALSE(c.button->Pushed());
    }
}

} // namespace
} // namespace kroui::test
