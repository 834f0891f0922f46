// SPDX-License-Identifier: MIT
// Keyboard commands, the full-screen cursor and bars, activation and closing.
#include "api/ui.h"
#include "mainwindow/main_form.h"
#include "platform/mouse_cursor.h"
#include "settings/env_config.h"
#include "unit/support/host_recorder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest/QTest>

namespace kroui::test {
namespace {

// Drives the main window with key, mouse and activation events, then compares the commands the
// host recorded with the expected list. The fixture leaves a host attached, the window marked
// active and the mouse command enabled, so a test can go straight to its input. Table-driven tests
// rebuild the window for each row, because a pause or capture left by one row would change what
// the next one sends. Inputs that open a modal dialog need their closer armed beforehand, since
// the call does not return until the dialog is gone.
class Keyboard : public HostRecorder {
protected:
    void SetUp() override {
        HostRecorder::SetUp();
        Attach({0});
        Form().Window.Active = true;
        // A disabled mouse command ignores clicks, so the capture tests would record nothing
        // without this.
        Form().EnableMouseMenu(true);
    }
    // Closes whatever modal window opens next: the settings dialog or a question.
    void CloseNextModal() {
        // The timer has to be armed before the dialog opens: it then fires from the dialog's own
        // event loop while the caller is still blocked. If no modal dialog is open by then, the
        // cast gives null and nothing happens.
        QTimer::singleShot(30, qApp, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
    }
    // Takes a position in GameView's own coordinates. sendEvent delivers it synchronously, so the
    // caller can check the result on the next line.
    void Move(QPoint to) {
        QMouseEvent move(QEvent::MouseMove, to, Form().GameView->mapToGlobal(to), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Form().GameView, &move);
    }
};

TEST_F(Keyboard, AltCommands) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool modal;
        std::vector<Event> sent;
    };
    // The rows that open a dialog expect a pause and then a resume, because the game is held while
    // the dialog is open and let go when it is rejected. The last three rows are keys without a
    // command: the same letter without Alt, another letter with Alt, and Return without Alt.
    const Case cases[] = {
        {Qt::Key_Backspace, Qt::AltModifier, false, {Command(KROLIB_UI_MENU_MOUSE, 1)}},
        {Qt::Key_P, Qt::AltModifier, false, {Command(KROLIB_UI_MENU_PAUSE, 1)}},
        {Qt::Key_S,
         Qt::AltModifier,
         true,
         {Command(KROLIB_UI_MENU_PAUSE, 1), Command(KROLIB_UI_MENU_PAUSE, 0)}},
        {Qt::Key_S,
         Qt::AltModifier | Qt::ControlModifier,
         true,
         {Command(KROLIB_UI_MENU_PAUSE, 1), Command(KROLIB_UI_MENU_PAUSE, 0)}},
        {Qt::Key_R,
         Qt::AltModifier,
         true,
         {Command(KROLIB_UI_MENU_PAUSE, 1), Command(KROLIB_UI_MENU_PAUSE, 0)}},
        {Qt::Key_E,
         Qt::AltModifier,
         true,
         {Command(KROLIB_UI_MENU_PAUSE, 1), Command(KROLIB_UI_MENU_PAUSE, 0)}},
        {Qt::Key_S, Qt::NoModifier, false, {}},
        {Qt::Key_Q, Qt::AltModifier, false, {}},
        {Qt::Key_Return, Qt::NoModifier, false, {}},
    };
    for (const Case& c : cases) {
        // A fresh window per row matters here: the pause left by Alt+P would otherwise remove the
        // pause and resume pair from the dialog rows.
        TearDown();
        SetUp();
        if (c.modal)
            CloseNextModal();
        // The text is "s" in every row, so the expected results can only be met by looking at the
        // key code and modifiers.
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QStringLiteral("s"));
        QApplication::sendEvent(&Form(), &press);
        // Keys that have no command are accepted as well.
        EXPECT_TRUE(press.isAccepted()) << c.key;
        EXPECT_EQ(Commands(), c.sent) << c.key << " " << c.modifiers;
        EXPECT_NE(UI::Main, nullptr); // a question answered No keeps the window attached
    }
}

TEST_F(Keyboard, AltEnterTogglesFullScreenAndBackToX1) {
    // Starting from the XGA size shows that leaving full screen goes to x1 and not back to the
    // earlier size.
    Form().WindowXGAMenuItem->trigger();
    ClearEvents();
    QTest::keyClick(&Form(), Qt::Key_Return, Qt::AltModifier);
    EXPECT_TRUE(Form().IsFullScreen());
    QTest::keyClick(&Form(), Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(Form().WindowType(), KROLIB_UI_WINDOW_X1);
    // The return is reported as a window command, not as a second full-screen command.
    EXPECT_EQ(Commands(), (std::vector<Event>{Command(KROLIB_UI_MENU_FULLSCREEN, 0),
                                              Command(KROLIB_UI_MENU_WINDOW, 0)}));
}

TEST_F(Keyboard, KeysNeverOperateTheDriveLists) {
    // No count is passed with the titles, so the null pointer ends the list.
    const char* const titles[] = {"A", "B", "C", nullptr};
    Form().SetDriveList(0, titles);
    // The middle entry is chosen so that a key has room to move either way; an End or C that got
    // through would leave index 2.
    Form().SelectDrive(0, 1);
    Form().ShowForm();
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_C})
        QTest::keyClick(Form().Drive1List, key);
    EXPECT_EQ(Form().Drive1List->currentIndex(), 1);
    // Commands with Alt must still work while a drive list is the target of the key.
    QTest::keyClick(Form().Drive1List, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(Commands(), std::vector<Event>{Command(KROLIB_UI_MENU_PAUSE, 1)});
}

TEST_F(Keyboard, CursorHidesOnTheFifthIdleTickInFullScreenOnly) {
    // The windowed pass has to come first, because the switch to full screen is not undone inside
    // the loop.
    for (bool fullScreen : {false, true}) {
        if (fullScreen)
            Form().FullScreenMenuItem_Click();
        EXPECT_TRUE(Form().MouseCursor.Timer->isActive() == fullScreen);
        Form().HideMouseCursor();
        for (int tick = 1; tick <= 5; ++tick) {
            // The check stands before the tick, so it covers the state after 0 to 4 ticks; the
            // fifth call is the one that may hide the cursor.
            EXPECT_FALSE(Form().MouseCursor.Hiding) << tick;
            // Calling the tick directly keeps the test independent of the real timer interval.
            Form().MouseTimer();
        }
        EXPECT_EQ(Form().MouseCursor.Hiding, fullScreen);
        // The count is -1 after one hide and 0 while the cursor is shown, so a second hide without
        // a matching show would be noticed.
        EXPECT_EQ(platform::CursorCount(), fullScreen ? -1 : 0);
    }
    Move({300, 300});
    EXPECT_FALSE(Form().MouseCursor.Hiding);
    EXPECT_EQ(platform::CursorCount(), 0);
    // Movement also refills the idle countdown, so hiding again takes another five ticks.
    EXPECT_EQ(Form().MouseCursor.HideCnt, 5);
}

TEST_F(Keyboard, TopStripBringsTheBarsBack) {
    Form().FullScreenMenuItem_Click();
    ASSERT_TRUE(Form().MainMenu->isHidden());
    Move({300, 2});
    EXPECT_FALSE(Form().MainMenu->isHidden());
    EXPECT_FALSE(Form().DriveTool->isHidden());
    // The top strip brings back the menu and drive bars but leaves the status bar hidden.
    EXPECT_TRUE(Form().MainStatus->isHidden());
    // The idle timer stops while the bars are out, so the cursor cannot vanish over a menu.
    EXPECT_FALSE(Form().MouseCursor.Timer->isActive());
    // This point is well below the menu bar, which sends the bars away and starts the idle timer
    // again.
    Move({300, Form().MenuHeight() + 200});
    EXPECT_TRUE(Form().MainMenu->isHidden());
    EXPECT_TRUE(Form().DriveTool->isHidden());
    EXPECT_TRUE(Form().MouseCursor.Timer->isActive());
}

TEST_F(Keyboard, DeactivationReleasesCaptureAndPausesUnlessBackgroundRun) {
    struct Case {
        bool background, userPaused;
        std::vector<Event> sent;
    };
    // Losing activation releases the mouse in each case. The pause and resume pair appears only
    // when the game was running and may not run in the background.
    const Case cases[] = {
        {false,
         false,
         {Command(KROLIB_UI_MENU_MOUSE, 0), Command(KROLIB_UI_MENU_PAUSE, 1),
          Command(KROLIB_UI_MENU_PAUSE, 0)}},
        {false, true, {Command(KROLIB_UI_MENU_MOUSE, 0)}},
        {true, false, {Command(KROLIB_UI_MENU_MOUSE, 0)}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        UI::Config->BackgroundRun(c.background);
        // Both the player's own pause and the displayed one are set, as they would be after a real
        // pause command.
        Form().Window.Pause = c.userPaused;
        Form().SetStatus(KROLIB_UI_STATUS_PAUSE, c.userPaused ? 1 : 0);
        Form().MouseMenuItem_Click();
        // Drops the command sent by taking the capture, so the list starts at the deactivation.
        ClearEvents();
        Form().MainForm_Deactivate();
        EXPECT_FALSE(Form().Window.Active);
        EXPECT_FALSE(Form().MouseCursor.Capture);
        Form().MainForm_Activated();
        EXPECT_TRUE(Form().Window.Active);
        EXPECT_EQ(Commands(), c.sent) << c.background << c.userPaused;
        // After leaving and coming back, the display must match what the player had chosen.
        EXPECT_EQ(Form().Status.Pause, c.userPaused);
    }
}

TEST_F(Keyboard, RightControlMoveReleasesTheCaptureOnce) {
    Form().MouseMenuItem_Click();
    // Gives the window a last position, against which the next moves are compared.
    Move({100, 100});
    EXPECT_TRUE(Form().MouseCursor.Capture);
    // Qt::Key_Control is the same for both Ctrl keys, so the native scan code and virtual key are
    // what can tell the right one apart.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, 105, 0xFFE4, 0);
    QApplication::sendEvent(&Form(), &down);
    Move({100, 100}); // no change of position
    EXPECT_TRUE(Form().MouseCursor.Capture);
    Move({110, 100});
    EXPECT_FALSE(Form().MouseCursor.Capture);
    // The key is still down, but the capture is already gone: this move must neither take it back
    // nor send a second release.
    Move({120, 100});
    EXPECT_FALSE(Form().MouseCursor.Capture);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, 105, 0xFFE4, 0);
    QApplication::sendEvent(&Form(), &up);
    EXPECT_EQ(Commands(), (std::vector<Event>{Command(KROLIB_UI_MENU_MOUSE, 1),
                                              Command(KROLIB_UI_MENU_MOUSE, 0)}));
}

// Where the key state cannot be asked (Wayland), a release while another window has the
// keyboard is never seen: a right Ctrl held when the window lost activation counts as up.
TEST_F(Keyboard, RightControlHeldAcrossDeactivationCountsAsReleased) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, 105, 0xFFE4, 0);
    QApplication::sendEvent(&Form(), &down);
    // No key release is sent; the deactivation alone has to clear the held state.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&Form(), &deactivate);
    Form().MouseMenuItem_Click();
    Move({100, 100});
    Move({110, 100});
    // The 10 pixel move would have released the capture if right Ctrl still counted as held.
    EXPECT_TRUE(Form().MouseCursor.Capture);
}

TEST_F(Keyboard, ClosingAnsweredYesDetachesAndQuits) {
    struct Case {
        bool attached;
        QMessageBox::StandardButton answer;
        bool detached;
        std::vector<Event> sent;
    };
    // After Yes the quit takes the place of the resume. Without a host no command is sent, yet the
    // window still detaches.
    const Case cases[] = {
        {true,
         QMessageBox::No,
         false,
         {Command(KROLIB_UI_MENU_PAUSE, 1), Command(KROLIB_UI_MENU_PAUSE, 0)}},
        {true,
         QMessageBox::Yes,
         true,
         {Command(KROLIB_UI_MENU_PAUSE, 1), Command(KROLIB_UI_MENU_QUIT, 0)}},
        {false, QMessageBox::Yes, true, {}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        if (!c.attached)
            DetachAll();
        MainForm* form = &Form();
        AnswerNextBox(c.answer);
        form->close();
        EXPECT_EQ(AnsweredBoxText(), "終了|ゲームを終了します");
        EXPECT_EQ(UI::Main == nullptr, c.detached);
        EXPECT_EQ(Commands(), c.sent);
        // A refused close queues no quit, so running the loop for it would just wait for the
        // watchdog.
        if (c.detached) {
            // The quit is queued: a running loop ends with 0 once it gets there.
            QTimer watchdog;
            watchdog.setSingleShot(true);
            // Exit code 2 turns a missing quit into a failed comparison instead of a test that
            // hangs.
            QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
            watchdog.start(2000);
            EXPECT_EQ(QApplication::exec(), 0);
        }
    }
}

TEST_F(Keyboard, PrintScreenWithoutDialogDoesNothing) {
    // The option value itself travels in the pointer argument. The call reports success although
    // no settings dialog is there to act on it.
    EXPECT_EQ(KROUI_SetConfig(KROLIB_UI_CONFIG_MISC,
                              reinterpret_cast<void*>(KROLIB_UI_MISC_PRINTSCREEN), nullptr,
                              nullptr),
              KROLIB_OK);
    EXPECT_TRUE(Events().empty());
}

} // namespace
} // namespace kroui::test
