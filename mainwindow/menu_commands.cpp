// SPDX-License-Identifier: MIT
// Menu commands, the quick-save slots and the pause bookkeeping.
#include "mainwindow/main_form.h"

#include "events/events.h"
#include "mainwindow/game_view_geometry.h"
#include "mainwindow/menu_bar_watch.h"
#include "mainwindow/quick_save_stamp.h"
#include "platform/message_box.h"
#include "platform/modal_loop.h"
#include "platform/screen.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_form.h"

#include <QAction>
#include <QMenu>
#include <QWindow>

#include <algorithm>

namespace kroui {
namespace {

// Turns menu clicks into commands sent through events::Command, and calls SetStatus for the pause,
// moves a group's mark or starts capture after an Accepted answer. Two flags carry the pause:
// Window.Pause is the player's wish, Status.Pause is what the automatic and manual pause code
// tests as the present state. AutomaticPause and AutomaticResume compare them, so callers can
// bracket a menu or dialog without knowing who paused. The quick-save and quick-load items sit in
// two parallel arrays, where an item's position is the slot number sent to the host.
int CheckedIndex(const std::array<QAction*, 4>& items) {
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (items[i]->isChecked())
            return i;
    return -1;
}

// Gives the zero-based slot that the commands carry, or -1 for an action outside this array, which
// both callers drop without asking the host.
int SlotOf(const std::array<QAction*, 10>& items, const QAction* sender) {
    const auto found = std::find(items.begin(), items.end(), sender);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

} // namespace

// Automatic pause and resume bracket every moment when a menu, a dialog or another application
// holds the player's attention. The resume never ends a pause the player asked for.
void MainForm::AutomaticPause() {
    // Keys and capture are released before the early return, so this happens even when the game is
    // already paused or no command handler is attached.
    ReleaseHostKeys();
    ReleaseHostCapture();
    if (Status.Pause || !events::CommandAttached())
        return;
    if (events::Command(KROLIB_UI_MENU_PAUSE, 1) == Answer::Accepted)
        SetStatus(KROLIB_UI_STATUS_PAUSE, KROLIB_UI_STATUS_ACTIVE);
}

void MainForm::AutomaticResume() {
    // With the player's own pause both flags are true: opening a menu sends nothing because
    // Status.Pause is set, and closing it sends nothing because Window.Pause is set.
    if (Window.Pause || !Status.Pause || !events::CommandAttached())
        return;
    if (events::Command(KROLIB_UI_MENU_PAUSE, 0) == Answer::Accepted)
        SetStatus(KROLIB_UI_STATUS_PAUSE, KROLIB_UI_STATUS_INACTIVE);
}

KROLIB_UI_MENU_FRAME_TYPE MainForm::FrameType() const {
    const int checked = CheckedIndex(MarkItems(KROLIB_UI_MENU_FRAME));
    // The mark's position in the group is cast straight to the enum, so the order of the items
    // must match the enum's values.
    return checked < 0 ? KROLIB_UI_FRAME_AUTO : static_cast<KROLIB_UI_MENU_FRAME_TYPE>(checked);
}

KROLIB_UI_MENU_GAMESPEED_TYPE MainForm::GameSpeedType() const {
    const int checked = CheckedIndex(MarkItems(KROLIB_UI_MENU_GAMESPEED));
    return checked < 0 ? KROLIB_UI_GAMESPEED_X1
                       : static_cast<KROLIB_UI_MENU_GAMESPEED_TYPE>(checked);
}

// The frequency and speed commands: ask, and move the mark only on acceptance.
void MainForm::ChooseFrequencyOrSpeed(KROLIB_UI_MENU group, int value) {
    // The value indexes the group's four items unchecked, so it must lie in 0 to 3. Choosing the
    // item already marked sends no command.
    if (MarkItems(group)[value]->isChecked() || !events::CommandAttached())
        return;
    if (events::Command(group, value) == Answer::Accepted)
        CheckMark(group, value);
}

QMargins MainForm::WindowFrame() {
    // The margins are read only from a visible, framed native window, and null margins are not
    // stored. In the other cases the last known frame is returned, so a dialog can still be placed
    // by it.
    if (const QWindow* native = windowHandle();
        native != nullptr && isVisible() && !windowFlags().testFlag(Qt::FramelessWindowHint))
        if (const QMargins now = native->frameMargins(); !now.isNull())
            KnownFrame = now;
    return KnownFrame;
}

void MainForm::EnvConfigMenuItem_Click() {
    // The pointer stays set from creation until the modal run has returned, so a call arriving in
    // between opens no second dialog.
    if (SettingsDialog != nullptr)
        return;
    SettingsDialog = new EnvConfigForm(this, m_Store);
    connect(SettingsDialog, &EnvConfigForm::QuickSaveChanged, this, &MainForm::EnableQuickMenu);
    // A dialog that was never resized opens at the size it asks for.
    const QSize dialog = SettingsDialog->testAttribute(Qt::WA_Resized) ? SettingsDialog->size()
                                                                       : SettingsDialog->sizeHint();
    const geometry::Placement placement = geometry::PlaceDialog(
        dialog, WindowFrame(), frameGeometry(), platform::PrimaryScreenSize());
    // The size is fixed only when the placement had to change it; a dialog that fits keeps its own
    // size rules.
    if (placement.client != dialog)
        SettingsDialog->setFixedSize(placement.client);
    // move() positions the outer frame, not the client area, which is why the placement is given
    // the frame margins.
    SettingsDialog->move(placement.framePlace);
    AutomaticPause();
    platform::RunModal(*SettingsDialog);
    delete SettingsDialog;
    // Must follow the delete, or the guard at the top would refuse every later opening.
    SettingsDialog = nullptr;
    AutomaticResume();
}

QAction* MainForm::CreateQuickMenu(int index) {
    // The index here is 1-based: slot 0 is passed as 1 and becomes QuickSlot1. The text starts
    // with the empty stamp until SetQuickMenu supplies a time.
    auto* item = new QAction(quick::SlotText(index, quick::Stamp(nullptr)), this);
    item->setObjectName(QStringLiteral("QuickSlot%1").arg(index));
    return item;
}

// Ten slots in each menu; a load slot is usable once the host gave it a time.
void MainForm::InitQuickMenu() {
    struct SlotMenu {
        QMenu* menu;
        std::array<QAction*, 10>& items;
        void (MainForm::*click)(QAction*);
        bool enabled;
    };
    for (const SlotMenu& m :
         {SlotMenu{QuickSaveMenuItem, QuickSaveItems, &MainForm::QuickSaveMenuItem_Click, true},
          SlotMenu{QuickLoadMenuItem, QuickLoadItems, &MainForm::QuickLoadMenuItem_Click, false}}) {
        for (int slot = 0; slot < quick::SlotCount; ++slot) {
            QAction* item = CreateQuickMenu(slot + 1);
            m.menu->addAction(item);
            // The handler pointer is copied into the lambda because the SlotMenu entries are gone
            // once the loop ends, while the connection lives on.
            connect(item, &QAction::triggered, this, [this, item, click = m.click] {
                MenuWatch->LeaveNow();
                (this->*click)(item);
            });
            item->setEnabled(m.enabled);
            m.items[static_cast<std::size_t>(slot)] = item;
        }
    }
    EnableQuickMenu(!m_Store.HideQuickSave() && m_Store.QuickSave());
}

// The index is zero-based while the title is 1-based, so index 9 shows number 10. Both menus get
// the same text. A null time disables the load item again; the save item stays as it was.
void MainForm::SetQuickMenu(int index, const std::int64_t* time) {
    if (index < 0 || index >= quick::SlotCount)
        return;
    const QString text = quick::SlotText(index + 1, quick::Stamp(time));
    QuickSaveItems[static_cast<std::size_t>(index)]->setText(text);
    QAction* load = QuickLoadItems[static_cast<std::size_t>(index)];
    load->setText(text);
    load->setEnabled(time != nullptr);
}

void MainForm::EnableQuickMenu(bool enable) {
    // This switches the submenu titles, not the slots, so each load slot keeps its own enabled
    // state for when the menus are enabled again.
    QuickSaveMenuItem->menuAction()->setEnabled(enable);
    QuickLoadMenuItem->menuAction()->setEnabled(enable);
}

void MainForm::QuickSaveMenuItem_Click(QAction* sender) {
    const int slot = SlotOf(QuickSaveItems, sender);
    if (slot >= 0 && events::CommandAttached())
        events::Command(KROLIB_UI_MENU_QUICKSAVE, slot);
}

void MainForm::QuickLoadMenuItem_Click(QAction* sender) {
    const int slot = SlotOf(QuickLoadItems, sender);
    if (slot < 0 || !events::CommandAttached())
        return;
    // A refused load leaves both pause flags as they were.
    if (events::Command(KROLIB_UI_MENU_QUICKLOAD, slot) != Answer::Accepted)
        return;
    // A loaded game always runs.
    Window.Pause = false;
    // Works only after Window.Pause is cleared, since AutomaticResume returns at once while it is
    // set.
    AutomaticResume();
}

void MainForm::InitMouseMenu() {
    EnableMouseMenu(false);
}

void MainForm::EnableMouseMenu(bool enable) {
    // Capture is released before the item goes, because MouseMenuItem_Click does nothing while the
    // item is disabled and could not end it.
    if (!enable)
        ReleaseHostCapture();
    MouseMenuItem->setVisible(enable);
    MouseMenuItem->setEnabled(enable);
}

void MainForm::MouseMenuItem_Click() {
    if (!MouseMenuItem->isEnabled() || !events::CommandAttached())
        return;
    MouseCursor.Capture = !MouseCursor.Capture;
    // Turning capture off takes effect before the host is told and whatever it answers; turning it
    // on waits for acceptance.
    if (!MouseCursor.Capture)
        EndHostCapture();
    const Answer answer = events::Command(KROLIB_UI_MENU_MOUSE, MouseCursor.Capture ? 1 : 0);
    if (MouseCursor.Capture && answer == Answer::Accepted)
        StartHostCapture();
}

// While the window holds the game paused on its own, the command only records the player's
// wish, so that the automatic resume leaves the game paused.
void MainForm::PauseMenuItem_Click() {
    const bool mayAsk = m_Store.BackgroundRun() || Window.Active;
    // Equal flags mean no automatic pause is in force. With Status.Pause true and Window.Pause
    // false one is, so nothing is sent and only the wish below flips to true.
    if (mayAsk && Window.Pause == Status.Pause && events::CommandAttached()) {
        const bool pause = !Window.Pause;
        if (events::Command(KROLIB_UI_MENU_PAUSE, pause ? 1 : 0) == Answer::Accepted)
            SetStatus(KROLIB_UI_STATUS_PAUSE,
                      pause ? KROLIB_UI_STATUS_ACTIVE : KROLIB_UI_STATUS_INACTIVE);
    }
    Window.Pause = !Window.Pause;
}

void MainForm::RestartMenuItem_Click() {
    AutomaticPause();
    const platform::Reply reply = platform::AskYesNo(this, QStringLiteral("リセットを行いますか？"),
                                                     QStringLiteral("リセット"));
    if (reply == platform::Reply::Yes && events::CommandAttached() &&
        events::Command(KROLIB_UI_MENU_RESET) == Answer::Accepted) {
        // An accepted reset also drops the player's pause, so that the restarted game runs.
        Window.Pause = false;
        if (Status.Pause && events::Command(KROLIB_UI_MENU_PAUSE, 0) == Answer::Accepted)
            SetStatus(KROLIB_UI_STATUS_PAUSE, KROLIB_UI_STATUS_INACTIVE);
    }
    // After a No this undoes the pause made for the question, unless the player had paused before
    // it.
    AutomaticResume();
}

void MainForm::ExitMenuItem_Click() {
    close();
}

void MainForm::MainMenu_Active() {
    // A menu takes the pointer back; the next マウス captures again.
    if (HostCapture) {
        EndHostCapture();
        MouseCursor.Capture = false;
    }
    // Sent even when no capture was held, so the host hears of the released mouse each time a menu
    // is entered.
    if (events::CommandAttached())
        events::Command(KROLIB_UI_MENU_MOUSE, 0);
    AutomaticPause();
}

void MainForm::MainMenu_Deactive() {
    AutomaticResume();
}

} // namespace kroui
