// SPDX-License-Identifier: MIT
// The drive bar and the status indicators.
#include "mainwindow/main_form.h"
#include "mainwindow/status_items.h"
#include "unit/support/host_recorder.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>

namespace kroui::test {
namespace {

using DriveBar = HostRecorder;

// The null pointer ends the list, since SetDriveList takes no count.
const char* const Three[] = {"ディスクA", "ディスクB", "ディスクC", nullptr};

// A player's pick is reported only if it differs from the remembered position. A host selection
// moves that position silently.
TEST_F(DriveBar, SelectionEchoRules) {
    struct Step {
        enum { Host, Player } who;
        int drive, index;
        std::vector<Event> sent;
        int shown;
    };
    // The steps share one form, so their order matters. After the host selects 2 on the first
    // drive, the player's pick of 0 is a change and is sent. Indexes 5 and -3 lie outside the
    // three entries and clear the selection, after which even the first entry counts as a change.
    const Step steps[] = {
        // Before any host selection the remembered position is 0: picking the first is silent.
        {Step::Player, 0, 0, {}, 0}, {Step::Player, 0, 1, {Disk(0, 1)}, 1},
        {Step::Host, 0, 2, {}, 2},   {Step::Player, 0, 0, {Disk(0, 0)}, 0},
        {Step::Host, 1, 5, {}, -1},  {Step::Player, 1, 0, {Disk(1, 0)}, 0},
        {Step::Host, 1, -3, {}, -1},
    };
    Attach({1});
    Form().SetDriveList(0, Three);
    Form().SetDriveList(1, Three);
    for (const Step& s : steps) {
        // Cleared before acting, so that each step sees only its own events.
        ClearEvents();
        QComboBox* list = s.drive == 0 ? Form().Drive1List : Form().Drive2List;
        if (s.who == Step::Host)
            Form().SelectDrive(s.drive, s.index);
        else
            list->setCurrentIndex(s.index);
        EXPECT_EQ(Events(), s.sent) << s.drive << " " << s.index;
        EXPECT_EQ(list->currentIndex(), s.shown);
    }
}

TEST_F(DriveBar, HostSelectionFromInsideTheCallbackRaisesNothing) {
    Attach({1});
    Form().SetDriveList(0, Three);
    // The host answers the report of position 1 by selecting 2 before the outer change has
    // finished. Both the list and the remembered position must end at 2, so nothing may write 1
    // back after the callback.
    DuringCallback([this](const Event&) { Form().SelectDrive(0, 2); });
    Form().Drive1List->setCurrentIndex(1);
    EXPECT_EQ(Events(), std::vector<Event>{Disk(0, 1)});
    EXPECT_EQ(Form().Drive1List->currentIndex(), 2);
    EXPECT_EQ(Form().Tool.Drive1Select, 2);
}

TEST_F(DriveBar, ListsOnlyGrowAndEnable) {
    const char* const empty[] = {nullptr};
    const char* const two[] = {"一", "二", nullptr};
    Form().SetDriveList(0, empty);
    EXPECT_FALSE(Form().Drive1List->isEnabled());
    Form().SetDriveList(0, two);
    // The same list again is appended, not replaced: four entries, with index 2 holding the first
    // text of the second batch.
    Form().SetDriveList(0, two);
    ASSERT_EQ(Form().Drive1List->count(), 4);
    EXPECT_EQ(Form().Drive1List->itemText(2), "一");
    EXPECT_TRUE(Form().Drive1List->isEnabled());
    EXPECT_EQ(Form().Drive1List->currentIndex(), -1); // appending never selects
    // A null list, a null text and drive numbers other than 0 and 1 are ignored; the second
    // drive's list is still empty afterwards.
    Form().SetDriveList(0, nullptr);
    Form().SetDriveList(2, two);
    Form().AddDriveList(-1, "x");
    Form().AddDriveList(1, nullptr);
    EXPECT_EQ(Form().Drive2List->count(), 0);
    Form().AddDriveList(1, "三");
    EXPECT_EQ(Form().Drive2List->itemText(0), "三");
    EXPECT_TRUE(Form().Drive2List->isEnabled());
    Form().SetDriveLabel(1, "ドライブB");
    // A null label keeps the text set before.
    Form().SetDriveLabel(1, nullptr);
    EXPECT_EQ(Form().Drive2Label->text(), "ドライブB");
}

TEST_F(DriveBar, SwapTwiceKeepsTheSecondDriveFirst) {
    Form().SetDriveList(1, Three);
    Form().SelectDrive(1, 1);
    const QList<QWidget*> expected{Form().Drive2Label,    Form().Drive2Status, Form().Drive2List,
                                   Form().DriveSeparator, Form().Drive1Label,  Form().Drive1Status,
                                   Form().Drive1List};
    // The second swap must not undo the first: the call puts the second drive in front and leaves
    // it there.
    for (int round = 0; round < 2; ++round) {
        Form().SwapDrive();
        QLayout* row = Form().Drive1Label->parentWidget()->layout();
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_EQ(row->itemAt(i)->widget(), expected[i]) << round << " " << i;
    }
    // Swapping moves the widgets only, so the entries and the selection are kept.
    EXPECT_EQ(Form().Drive2List->count(), 3);
    EXPECT_EQ(Form().Drive2List->currentIndex(), 1);
}

TEST_F(DriveBar, LampsIgnoreValuesOutOfRange) {
    struct Case {
        int drive, status, lamp1, lamp2;
    };
    // The rows build on each other. Status 3 for the second drive and -1 for the first keep the
    // earlier pictures, and drive 2 touches neither lamp.
    const Case cases[] = {{0, 1, 1, 0}, {1, 2, 1, 2}, {1, 3, 1, 2}, {2, 0, 1, 2}, {0, -1, 1, 2}};
    for (const Case& c : cases) {
        Form().SetDriveStatus(c.drive, c.status);
        EXPECT_EQ(Form().Drive1Status->ImageIndex(), c.lamp1);
        EXPECT_EQ(Form().Drive2Status->ImageIndex(), c.lamp2);
    }
}

TEST_F(DriveBar, SetStatusTable) {
    struct Case {
        int type, status;
        bool caps, kana, pause;
        int capsLamp, kanaLamp, pauseLamp;
    };
    // Rows build on each other here too. Types 0, 1 and 2 set Caps, Kana and Pause, and type 5
    // changes nothing. Status 2 clears the Kana flag but leaves its lamp at 1, so the flag and the
    // lamp can differ; the last row shows that status 0 resets both.
    const Case cases[] = {
        {0, 1, true, false, false, 1, 0, 0}, {1, 1, true, true, false, 1, 1, 0},
        {1, 2, true, false, false, 1, 1, 0}, // flag false, picture kept
        {5, 1, true, false, false, 1, 1, 0}, {2, 1, true, false, true, 1, 1, 1},
        {0, 0, false, false, true, 0, 1, 1},
    };
    for (const Case& c : cases) {
        Form().SetStatus(c.type, c.status);
        EXPECT_EQ(Form().Status.Caps, c.caps);
        EXPECT_EQ(Form().Status.Kana, c.kana);
        EXPECT_EQ(Form().Status.Pause, c.pause);
        EXPECT_EQ(Form().CapsStatus->ImageIndex(), c.capsLamp);
        EXPECT_EQ(Form().KanaStatus->ImageIndex(), c.kanaLamp);
        EXPECT_EQ(Form().PauseStatus->ImageIndex(), c.pauseLamp);
    }
}

TEST_F(DriveBar, IndicatorClicksByHostAnswer) {
    enum Host { Accepts, Refuses, Absent };
    struct Case {
        Host host;
        bool toggled;
    };
    for (const Case& c : {Case{Accepts, true}, Case{Refuses, false}, Case{Absent, false}}) {
        // A fresh form per row, since the toggled flags of an accepted click would otherwise carry
        // over.
        TearDown();
        SetUp();
        if (c.host != Absent)
            Attach({0, 2});
        Answer(c.host == Refuses ? KROLIB_FAILED : KROLIB_OK);
        // One indicator is clicked on its caption and the other on its lamp, because both parts
        // must act as the same button.
        Q_EMIT Form().CapsLabel->clicked();
        Q_EMIT Form().KanaStatus->clicked();
        // The form changes its own flag only after the host has accepted. A refused click is still
        // recorded below but toggles nothing.
        EXPECT_EQ(Form().Status.Caps, c.toggled);
        EXPECT_EQ(Form().Status.Kana, c.toggled);
        EXPECT_EQ(Form().CapsStatus->ImageIndex(), c.toggled ? 1 : 0);
        // The click goes to slot 0 with code 2; slot 2 is never called.
        EXPECT_EQ(Events(), c.host == Absent
                                ? std::vector<Event>{}
                                : (std::vector<Event>{StatusClick(KROLIB_UI_STATUS_CAPS),
                                                      StatusClick(KROLIB_UI_STATUS_KANA)}));
    }
}

// Unlike the Caps and Kana clicks, these arrive as menu commands. The caption and the lamp share
// one state, so the second click sends 0 after the first one's 1.
TEST_F(DriveBar, PauseCaptionIsThePauseCommand) {
    Attach({0});
    Form().Window.Active = true;
    Q_EMIT Form().PauseLabel->clicked();
    Q_EMIT Form().PauseStatus->clicked();
    EXPECT_EQ(Commands(), (std::vector<Event>{Command(KROLIB_UI_MENU_PAUSE, 1),
                                              Command(KROLIB_UI_MENU_PAUSE, 0)}));
}

} // namespace
} // namespace kroui::test
