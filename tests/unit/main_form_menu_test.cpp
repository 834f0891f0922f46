// SPDX-License-Identifier: MIT
// Menu commands, the pause bookkeeping and the quick-save slots.
#include "api/ui.h"
#include "mainwindow/main_form.h"
#include "mainwindow/quick_save_stamp.h"
#include "mainwindow/status_items.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_form.h"
#include "unit/support/host_recorder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <ctime>

namespace kroui::test {
namespace {

using MenuCommands = HostRecorder;

// Checks that a frame or speed mark moves only when the host agrees, over each item and three
// kinds of host: one that accepts, one that refuses and none at all.
TEST_F(MenuCommands, MarkCommandsByHostAnswer) {
    struct Row {
        // A pointer to member is kept instead of the action itself, because the window is rebuilt
        // for each combination and a stored address would dangle.
        QAction* MainForm::*item;
        int sub, value;
    };
    const Row rows[] = {
        {&MainForm::FrameAutoMenuItem, KROLIB_UI_MENU_FRAME, KROLIB_UI_FRAME_AUTO},
        {&MainForm::FrameLowMenuItem, KROLIB_UI_MENU_FRAME, KROLIB_UI_FRAME_LOW},
        {&MainForm::FrameMiddleMenuItem, KROLIB_UI_MENU_FRAME, KROLIB_UI_FRAME_MIDDLE},
        {&MainForm::FrameHighMenuItem, KROLIB_UI_MENU_FRAME, KROLIB_UI_FRAME_HIGH},
        {&MainForm::GSpeedX_5MenuItem, KROLIB_UI_MENU_GAMESPEED, KROLIB_UI_GAMESPEED_X0_5},
        {&MainForm::GSpeedX1MenuItem, KROLIB_UI_MENU_GAMESPEED, KROLIB_UI_GAMESPEED_X1},
        {&MainForm::GSpeedX2MenuItem, KROLIB_UI_MENU_GAMESPEED, KROLIB_UI_GAMESPEED_X2},
        {&MainForm::GSpeedX4MenuItem, KROLIB_UI_MENU_GAMESPEED, KROLIB_UI_GAMESPEED_X4},
    };
    enum Host { Accepts, Refuses, Absent };
    for (const Row& row : rows) {
        for (Host host : {Accepts, Refuses, Absent}) {
            TearDown();
            SetUp();
            if (host != Absent)
                Attach({0});
            Answer(host == Refuses ? KROLIB_FAILED : KROLIB_OK);
            // The host's mark first, on another item of the group than the one chosen.
            const int untouched = (row.value + 1) % 4;
            // Setting the mark from the host's side sends no command, so the list checked below
            // holds just the one from the click.
            ASSERT_TRUE(Form().CheckMenuMark(static_cast<KROLIB_UI_MENU>(row.sub), untouched));
            (Form().*row.item)->trigger();
            const bool frame = row.sub == KROLIB_UI_MENU_FRAME;
            const int mark = frame ? static_cast<int>(Form().FrameType())
                                   : static_cast<int>(Form().GameSpeedType());
            // A refusal or a missing host leaves the mark where the host had put it.
            EXPECT_EQ(mark, host == Accepts ? row.value : untouched) << row.sub << row.value;
            // A refusing host is still asked; without a host there is nothing to record.
            EXPECT_EQ(Commands(), host == Absent ? std::vector<Event>{}
                                                 : std::vector<Event>{Command(row.sub, row.value)});
            // Choosing it again once checked sends nothing.
            ClearEvents();
            // Only an accepted choice leaves the item checked, so the repeat makes sense for that
            // host alone.
            if (host == Accepts) {
                (Form().*row.item)->trigger();
                EXPECT_TRUE(Commands().empty());
            }
        }
    }
}

// The pause command over every (user pause, displayed pause) state, with the window active.
TEST_F(MenuCommands, PauseCommandStateTable) {
    struct Case {
        bool user, shown;
        KROLIB_RESULT answer;
        std::vector<Event> sent;
        bool userAfter, shownAfter;
    };
    // When both states agree, the host is asked and the display follows only if it accepts; the
    // player's wish flips either way. When they differ, the wish flips and nothing is sent: from
    // (false, true) the click gives (true, true).
    const Case cases[] = {
        {false, false, KROLIB_OK, {Command(KROLIB_UI_MENU_PAUSE, 1)}, true, true},
        {false, false, KROLIB_FAILED, {Command(KROLIB_UI_MENU_PAUSE, 1)}, true, false},
        {true, true, KROLIB_OK, {Command(KROLIB_UI_MENU_PAUSE, 0)}, false, false},
        {true, true, KROLIB_FAILED, {Command(KROLIB_UI_MENU_PAUSE, 0)}, false, true},
        // Paused by the window on its own: the command only records the player's wish.
        {false, true, KROLIB_OK, {}, true, true},
        {true, false, KROLIB_OK, {}, false, false},
    };
    Attach({0});
    for (const Case& c : cases) {
        // The same window serves all rows, so each row writes the full starting state before it
        // clears the events.
        Form().Window.Active = true;
        Form().Window.Pause = c.user;
        Form().SetStatus(KROLIB_UI_STATUS_PAUSE, c.shown ? 1 : 0);
        Answer(c.answer);
        ClearEvents();
        Form().PauseMenuItem_Click();
        EXPECT_EQ(Commands(), c.sent) << c.user << c.shown << c.answer;
        EXPECT_EQ(Form().Window.Pause, c.userAfter);
        EXPECT_EQ(Form().Status.Pause, c.shownAfter);
        // The lamp has to follow the displayed state and not the player's wish; the two differ
        // after a refused request.
        EXPECT_EQ(Form().PauseStatus->ImageIndex(), c.shownAfter ? 1 : 0);
    }
}

TEST_F(MenuCommands, PauseWhileInactiveOnlyRecordsUnlessBackgroundRun) {
    Attach({0});
    // An inactive window without background run has its pause decided elsewhere, so the click may
    // only note what the player wants.
    Form().Window.Active = false;
    Form().PauseMenuItem_Click();
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(Form().Window.Pause);
    // With background run on, an inactive window takes pause commands as an active one does.
    UI::Config->BackgroundRun(true);
    Form().PauseMenuItem_Click(); // (true, false): differs, only recorded
    Form().PauseMenuItem_Click(); // (false, false): asks
    // Of the three clicks only the last one reaches the host, because it alone starts with both
    // states equal and the game allowed to run.
    EXPECT_EQ(Commands(), std::vector<Event>{Command(KROLIB_UI_MENU_PAUSE, 1)});
}

TEST_F(MenuCommands, MenuBarVisitKeepsThePlayersPause) {
    Attach({0});
    struct Case {
        bool userPaused;
        std::vector<Event> sent;
        bool pausedAfter;
    };
    // Entering the bar releases the mouse in both rows. The pause is sent only if the player has
    // not paused already, and only that pause is lifted on leaving.
    const Case cases[] = {
        {false,
         {Command(KROLIB_UI_MENU_MOUSE, 0), Command(KROLIB_UI_MENU_PAUSE, 1),
          Command(KROLIB_UI_MENU_PAUSE, 0)},
         false},
        {true, {Command(KROLIB_UI_MENU_MOUSE, 0)}, true},
    };
    for (const Case& c : cases) {
        Form().Window.Pause = c.userPaused;
        Form().SetStatus(KROLIB_UI_STATUS_PAUSE, c.userPaused ? 1 : 0);
        ClearEvents();
        Form().MainMenu_Active();
        // In either row the game stands still while the menu is in use, whoever paused it.
        EXPECT_TRUE(Form().Status.Pause);
        Form().MainMenu_Deactive();
        EXPECT_EQ(Commands(), c.sent);
        EXPECT_EQ(Form().Status.Pause, c.pausedAfter);
    }
}

TEST_F(MenuCommands, OpeningAMenuEntersAndClosingItLeaves) {
    Attach({0});
    UI::Config->BackgroundRun(true); // activation changes of the popup play no part here
    Form().ShowForm();
    // popup() returns at once, unlike exec(), so the test can close the menu from its own event
    // processing.
    Form().ConfigMenuItem->popup(QPoint(0, 0));
    QTimer::singleShot(0, Form().ConfigMenuItem, &QMenu::close);
    // Several passes let the close run and give events posted on the way a chance to be handled
    // too.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(Commands(), (std::vector<Event>{Command(KROLIB_UI_MENU_MOUSE, 0),
                                              Command(KROLIB_UI_MENU_PAUSE, 1),
                                              Command(KROLIB_UI_MENU_PAUSE, 0)}));
}

TEST_F(MenuCommands, SettingsDialogPausesWhileOpen) {
    Attach({0});
    bool pausedWhileOpen = false;
    // The click below does not return until the dialog closes, so the state during the dialog has
    // to be read from a timer. The flag starts false, which makes a dialog that never opened fail
    // the test.
    QTimer::singleShot(50, qApp, [&] {
        pausedWhileOpen = Form().Status.Pause && Form().SettingsDialog != nullptr;
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    Form().EnvConfigMenuItem_Click();
    EXPECT_TRUE(pausedWhileOpen);
    // The pointer must be null again, or later code would take the closed dialog for an open one.
    EXPECT_EQ(Form().SettingsDialog, nullptr);
    EXPECT_FALSE(Form().Status.Pause);
    const std::vector<Event> expected{Command(KROLIB_UI_MENU_PAUSE, 1),
                                      Command(KROLIB_UI_MENU_PAUSE, 0)};
    EXPECT_EQ(Commands(), expected);
}

// The quick-save switch applied in the dialog reaches the window's slot menus, both ways.
TEST_F(MenuCommands, QuickSaveSwitchAppliedInTheDialogReachesTheMenus) {
    // Switching on comes first because the menus start disabled; the second round then has
    // something to switch off.
    for (const bool enable : {true, false}) {
        QTimer::singleShot(50, qApp, [&] {
            // Without an open dialog there are no controls to reach, so the timer does nothing and
            // the expectations below report it.
            if (Form().SettingsDialog == nullptr)
                return;
            Form().SettingsDialog->EnableQuickSaveCheckBox->setChecked(
                enable); // not a click: no question
            // OK applies the value and ends the dialog, which lets the blocked call below return.
            Form().SettingsDialog->OKButton->click();
        });
        Form().EnvConfigMenuItem_Click();
        EXPECT_EQ(UI::Config->QuickSave(), enable);
        EXPECT_EQ(Form().QuickSaveMenuItem->menuAction()->isEnabled(), enable);
        EXPECT_EQ(Form().QuickLoadMenuItem->menuAction()->isEnabled(), enable);
    }
}

TEST_F(MenuCommands, ResetByAnswer) {
    struct Case {
        QMessageBox::StandardButton button;
        bool userPaused;
        std::vector<Event> sent;
        bool userAfter, shownAfter;
    };
    // A game that is already paused gets no second pause before the question. Yes clears the
    // player's pause and resumes after the reset; No puts things back as they were, so a paused
    // game sees no command at all.
    const Case cases[] = {
        {QMessageBox::Yes,
         false,
         {Command(KROLIB_UI_MENU_PAUSE, 1), Command(KROLIB_UI_MENU_RESET, 0),
          Command(KROLIB_UI_MENU_PAUSE, 0)},
         false,
         false},
        {QMessageBox::Yes,
         true,
         {Command(KROLIB_UI_MENU_RESET, 0), Command(KROLIB_UI_MENU_PAUSE, 0)},
         false,
         false},
        {QMessageBox::No,
         false,
         {Command(KROLIB_UI_MENU_PAUSE, 1), Command(KROLIB_UI_MENU_PAUSE, 0)},
         false,
         false},
        {QMessageBox::No, true, {}, true, true},
    };
    Attach({0});
    for (const Case& c : cases) {
        Form().Window.Pause = c.userPaused;
        Form().SetStatus(KROLIB_UI_STATUS_PAUSE, c.userPaused ? 1 : 0);
        ClearEvents();
        // The answer has to be prepared first, because the reset command blocks on its question.
        AnswerNextBox(c.button);
        Form().RestartMenuItem_Click();
        EXPECT_EQ(AnsweredBoxText(), "リセット|リセットを行いますか？");
        EXPECT_EQ(Commands(), c.sent) << c.button << c.userPaused;
        EXPECT_EQ(Form().Window.Pause, c.userAfter);
        EXPECT_EQ(Form().Status.Pause, c.shownAfter);
    }
}

TEST_F(MenuCommands, QuickSlotsShowLocalTimeStamps) {
    const char* zone = std::getenv("TZ");
    // The value is copied because changing the variable can invalidate the pointer that getenv
    // returned.
    const std::string saved = zone ? zone : "";
    // In POSIX notation the sign is reversed: JST-9 means nine hours ahead of UTC. A fixed zone
    // makes the expected text independent of the machine.
    setenv("TZ", "JST-9", 1);
    // Makes the C library read the changed variable before any time is converted.
    tzset();
    const std::int64_t march9 = 1173441900; // 2007-03-09 12:05:00 UTC = 21:05:00 JST
    Form().SetQuickMenu(0, &march9);
    // One call updates both menus, and the stamp also makes the slot loadable.
    EXPECT_EQ(Form().QuickSaveItems[0]->text(), "データ 1\t[2007/03/09 21:05:00]");
    EXPECT_EQ(Form().QuickLoadItems[0]->text(), "データ 1\t[2007/03/09 21:05:00]");
    EXPECT_TRUE(Form().QuickLoadItems[0]->isEnabled());
    // Slots run from 0 to 9, so 10 and -1 lie just outside and must be ignored; the last slot
    // keeps its empty stamp.
    Form().SetQuickMenu(10, &march9);
    Form().SetQuickMenu(-1, &march9);
    EXPECT_EQ(Form().QuickSaveItems[9]->text(), "データ10\t[----/--/-- --:--:--]");
    // A null time empties the slot again: the load entry is disabled while the save entry stays
    // usable.
    Form().SetQuickMenu(0, nullptr);
    EXPECT_EQ(Form().QuickLoadItems[0]->text(), "データ 1\t[----/--/-- --:--:--]");
    EXPECT_FALSE(Form().QuickLoadItems[0]->isEnabled());
    EXPECT_TRUE(Form().QuickSaveItems[0]->isEnabled());
    // A variable that did not exist is removed rather than set to an empty value. The expectations
    // above do not end the test on failure, so the zone is restored in that case too.
    if (zone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(MenuCommands, QuickSaveAndLoadBySlot) {
    Attach({0});
    Form().QuickSaveItems[3]->trigger();
    // The command carries the slot counted from 0, so the entry titled 4 sends 3.
    EXPECT_EQ(Commands(), std::vector<Event>{Command(KROLIB_UI_MENU_QUICKSAVE, 3)});
    ClearEvents();
    // A refused load keeps the player's pause; an accepted one clears it and resumes.
    Form().Window.Pause = true;
    Form().SetStatus(KROLIB_UI_STATUS_PAUSE, 1);
    // The refusal is set for the load command by itself, which leaves the answer to the pause
    // command alone.
    AnswerCommand(KROLIB_UI_MENU_QUICKLOAD, KROLIB_FAILED);
    Form().QuickLoadMenuItem_Click(Form().QuickLoadItems[9]);
    EXPECT_TRUE(Form().Window.Pause);
    AnswerCommand(KROLIB_UI_MENU_QUICKLOAD, KROLIB_OK);
    Form().QuickLoadMenuItem_Click(Form().QuickLoadItems[9]);
    EXPECT_FALSE(Form().Window.Pause);
    EXPECT_FALSE(Form().Status.Pause);
    // Both attempts reach the host, but the resume follows only the accepted one.
    EXPECT_EQ(Commands(), (std::vector<Event>{Command(KROLIB_UI_MENU_QUICKLOAD, 9),
                                              Command(KROLIB_UI_MENU_QUICKLOAD, 9),
                                              Command(KROLIB_UI_MENU_PAUSE, 0)}));
    ClearEvents();
    // The handler looks up the slot by its load entry, so an entry from the save menu finds no
    // slot and sends nothing.
    Form().QuickLoadMenuItem_Click(Form().QuickSaveItems[0]); // not a load item
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MenuCommands, QuickMenusFollowTheStore) {
    struct Case {
        bool hide, quick, enabled;
    };
    // Hiding wins over the switch: the menus are enabled only with hide off and quick on.
    const Case cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        UI::Config->HideQuickSave(c.hide);
        UI::Config->QuickSave(c.quick);
        // A fresh window reads the store as it is built.
        delete UI::Main;
        UI::Main = new MainForm(*UI::Config);
        EXPECT_EQ(Form().QuickSaveMenuItem->menuAction()->isEnabled(), c.enabled);
        EXPECT_EQ(Form().QuickLoadMenuItem->menuAction()->isEnabled(), c.enabled);
    }
}

TEST_F(MenuCommands, MouseCommandTogglesWhateverTheAnswer) {
    Attach({0});
    Answer(KROLIB_FAILED);
    Form().MouseMenuItem_Click(); // disabled: nothing
    EXPECT_FALSE(Form().MouseCursor.Capture);
    Form().EnableMouseMenu(true);
    EXPECT_TRUE(Form().MouseMenuItem->isVisible());
    // Three clicks go on, off and on again, so the capture ends up taken even though the host
    // refused each time.
    Form().MouseMenuItem_Click();
    Form().MouseMenuItem_Click();
    Form().MouseMenuItem_Click();
    EXPECT_TRUE(Form().MouseCursor.Capture);
    EXPECT_EQ(Commands(), (std::vector<Event>{Command(KROLIB_UI_MENU_MOUSE, 1),
                                              Command(KROLIB_UI_MENU_MOUSE, 0),
                                              Command(KROLIB_UI_MENU_MOUSE, 1)}));
}

TEST_F(MenuCommands, SaveFileManagerIgnoresTheAnswer) {
    Attach({0});
    Answer(KROLIB_FAILED);
    Form().SaveFileManagerMenuItem->trigger();
    // The command goes out once, and the refusal leads to no repeat or follow-up.
    EXPECT_EQ(Commands(), std::vector<Event>{Command(KROLIB_UI_MENU_SAVEFILEMANAGER, 0)});
}

// These are free functions, so the test needs neither a window nor a host.
TEST(QuickSaveStamp, SlotTitles) {
    // Titles count from 1, while the slots in the commands and item arrays count from 0.
    EXPECT_EQ(quick::SlotTitle(1), "データ 1");
    EXPECT_EQ(quick::SlotTitle(10), "データ10");
    // A null time gives the placeholder that empty slots show in the menus.
    EXPECT_EQ(quick::Stamp(nullptr), "[----/--/-- --:--:--]");
}

} // namespace
} // namespace kroui::test
