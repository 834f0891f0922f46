// SPDX-License-Identifier: MIT
// Keyboard commands, the full-screen cursor, activation and closing.
#include "mainwindow/main_form.h"

#include "events/events.h"
#include "mainwindow/menu_bar_watch.h"
#include "platform/key_mapping.h"
#include "platform/key_state.h"
#include "platform/message_box.h"
#include "platform/mouse_cursor.h"
#include "platform/quit_message.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>

namespace kroui {
namespace {

constexpr int CursorIdleTicks = 5;

struct AltCommand {
    vk::Code key;
    void (MainForm::*command)();
};

void ToggleFullScreen(MainForm& form) {
    if (form.IsFullScreen())
        form.ChooseMenuMark(KROLIB_UI_MENU_WINDOW, KROLIB_UI_WINDOW_X1);
    else
        form.FullScreenMenuItem_Click();
}

constexpr AltCommand AltCommands[] = {
    {vk::Back, &MainForm::MouseMenuItem_Click},
    {vk::Return, nullptr}, // full screen or back to x1, by the display mode
    {vk::Letter('E'), &MainForm::ExitMenuItem_Click},
    {vk::Letter('P'), &MainForm::PauseMenuItem_Click},
    {vk::Letter('R'), &MainForm::RestartMenuItem_Click},
    {vk::Letter('S'), &MainForm::EnvConfigMenuItem_Click},
};

const AltCommand* AltCommandOf(const QKeyEvent& event) {
    if (!event.modifiers().testFlag(Qt::AltModifier))
        return nullptr;
    const vk::Code key = platform::VirtualKey(event);
    for (const AltCommand& command : AltCommands)
        if (command.key == key)
            return &command;
    return nullptr;
}

} // namespace

void MainForm::KeyDown(QKeyEvent* event) {
    // Every key is consumed, Alt or not: the emulated keyboard belongs to the host.
    event->accept();
    const AltCommand* command = AltCommandOf(*event);
    if (command == nullptr)
        return;
    if (command->command == nullptr)
        ToggleFullScreen(*this);
    else
        (this->*command->command)();
}

void MainForm::DriveBarKeyDown(QKeyEvent* event) {
    FocusDriveTool();
    KeyDown(event);
}

void MainForm::FocusDriveTool() {
    if (!DriveTool->hasFocus())
        DriveTool->setFocus(Qt::OtherFocusReason);
}

void MainForm::keyPressEvent(QKeyEvent* event) {
    platform::NoteKeyEvent(*event);
    ReportKeyPress(*event);
    KeyDown(event);
}

void MainForm::keyReleaseEvent(QKeyEvent* event) {
    platform::NoteKeyEvent(*event);
    ReportKeyRelease(*event);
    event->accept();
}

void MainForm::TakeKeyboard(bool take) {
    if (!take)
        ReleaseHostKeys();
    if (take != KeysToHost)
        platform::DetectableAutoRepeat(take);
    KeysToHost = take;
}

bool MainForm::ReadKeyState(std::uint8_t* state, std::uint8_t* counts) {
    if (!KeysToHost || state == nullptr)
        return false;
    HostKeys.Read(state, counts);
    return true;
}

static void Tell(const HostKeyboard::Report& report) {
    events::Key(report.key.code, report.key.scan, report.flags, report.key.sided);
}

// An open menu hands the keys it does not use to the menu bar, whence they reach the window:
// they are still the menu's.
bool MainForm::KeysGoToHost() const {
    return KeysToHost && !QuitConfirmed && !MenuWatch->Inside() &&
           QApplication::activePopupWidget() == nullptr;
}

// The key that completes an Alt command is the library's; the Alt key itself is the host's.
void MainForm::ReportKeyPress(const QKeyEvent& event) {
    if (!KeysGoToHost() || AltCommandOf(event) != nullptr)
        return;
    const platform::HostKey key = platform::HostKeyOf(event);
    if (key.code != vk::None)
        Tell(HostKeys.Press(key));
}

void MainForm::ReportKeyRelease(const QKeyEvent& event) {
    if (!KeysGoToHost())
        return;
    if (const auto report = HostKeys.Release(platform::HostKeyOf(event), event.isAutoRepeat()))
        Tell(*report);
}

void MainForm::ReleaseHostKeys() {
    for (const HostKeyboard::Report& report : HostKeys.ReleaseAll())
        Tell(report);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == GameView) {
        FollowGameViewPointer(*event);
        if (event->type() == QEvent::MouseMove) {
            LayOut(); // the game view's place once the bars shown or hidden last are laid out
            const auto* move = static_cast<QMouseEvent*>(event);
            MouseMove(GameView->mapTo(this, move->position().toPoint()));
        } else if (event->type() == QEvent::MouseButtonRelease)
            MouseClick();
        return false;
    }
    // The drive bar and its lists: keys never operate the lists, dropped down or not.
    QComboBox* dropped = watched == Drive1List->DroppedView()   ? Drive1List
                         : watched == Drive2List->DroppedView() ? Drive2List
                                                                : nullptr;
    if (watched == DriveTool || watched == Drive1List || watched == Drive2List || dropped) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (dropped != nullptr)
                dropped->hidePopup();
            platform::NoteKeyEvent(*static_cast<QKeyEvent*>(event));
            ReportKeyPress(*static_cast<QKeyEvent*>(event));
            DriveBarKeyDown(static_cast<QKeyEvent*>(event));
            return true;
        case QEvent::KeyRelease:
            platform::NoteKeyEvent(*static_cast<QKeyEvent*>(event));
            ReportKeyRelease(*static_cast<QKeyEvent*>(event));
            return true;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate) {
        platform::ForgetKeys();
        ReleaseHostKeys();
    }
    if (!QuitConfirmed && event->type() == QEvent::WindowActivate)
        MainForm_Activated();
    else if (!QuitConfirmed && event->type() == QEvent::WindowDeactivate)
        MainForm_Deactivate();
    return QMainWindow::event(event);
}

void MainForm::PressPrintScreenKey() {
    if (SettingsDialog != nullptr)
        SettingsDialog->PressPrintScreenKey();
}

void MainForm::HideMouseCursor() {
    MouseCursor.HideCnt = CursorIdleTicks;
    if (!MouseCursor.Timer->isActive())
        MouseCursor.Timer->start();
}

void MainForm::ShowMouseCursor() {
    if (MouseCursor.Capture)
        MouseMenuItem_Click();
    MouseCursor.Timer->stop();
    MouseCursor.HideCnt = CursorIdleTicks;
    if (MouseCursor.Hiding) {
        platform::ShowCursor();
        MouseCursor.Hiding = false;
    }
}

void MainForm::MouseTimer() {
    if (!IsFullScreen() || MouseCursor.Hiding)
        return;
    if (MouseCursor.HideCnt != 0)
        --MouseCursor.HideCnt;
    if (MouseCursor.HideCnt == 0) {
        platform::HideCursor();
        MouseCursor.Hiding = true;
    }
}

void MainForm::MouseMove(QPoint position) {
    const bool moved =
        position.x() != MouseCursor.Position.X || position.y() != MouseCursor.Position.Y;
    if (MouseCursor.Capture && moved && platform::RightControlDown())
        MouseMenuItem_Click();
    if (IsFullScreen()) {
        MouseCursor.HideCnt = CursorIdleTicks;
        if (MouseCursor.Hiding) {
            platform::ShowCursor();
            MouseCursor.Hiding = false;
        }
        // The top strip as high as the menu bar brings the menu and drive bars back.
        const bool inTopStrip = position.y() < MenuHeight();
        if (inTopStrip) {
            MouseCursor.Timer->stop();
            SetTopBarsVisible(true);
        } else {
            SetTopBarsVisible(false);
            if (!MouseCursor.Timer->isActive())
                MouseCursor.Timer->start();
        }
    }
    MouseCursor.Position = {position.x(), position.y()};
}

void MainForm::MouseClick() {
    FocusDriveTool();
}

void MainForm::MainForm_Activated() {
    Window.Active = true;
    if (!m_Store.BackgroundRun())
        AutomaticResume();
    HideMouseCursor();
}

void MainForm::MainForm_Deactivate() {
    ShowMouseCursor();
    Window.Active = false;
    if (!m_Store.BackgroundRun() && !Window.Pause)
        AutomaticPause();
}

// A close request never closes the window: it becomes the player's quit question.
void MainForm::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (!QuitConfirmed)
        MainForm_Closing();
}

void MainForm::MainForm_Closing() {
    AutomaticPause();
    const platform::Reply reply =
        platform::AskYesNo(this, QStringLiteral("ゲームを終了します"), QStringLiteral("終了"));
    if (reply == platform::Reply::No) {
        AutomaticResume();
        return;
    }
    // Nothing the quit box leaves behind may reach the host after the quit: the window's
    // activation coming back, the menu bar's leave, a key, a click, a change of geometry.
    QuitConfirmed = true;
    MenuWatch->blockSignals(true);
    setEnabled(false);
    if (events::CommandAttached())
        events::Command(KROLIB_UI_MENU_QUIT);
    MainForm_Closed();
}

void MainForm::MainForm_Closed() {
    Q_EMIT Closed();
    platform::PostQuitMessage();
}

} // namespace kroui
