// SPDX-License-Identifier: MIT
// The captured mouse for a host that takes it: held by a pointer grab where the platform has
// one, else followed over the game view; reported as relative motion in device pixels.
#include "mainwindow/main_form.h"

#include "events/events.h"
#include "platform/key_state.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

namespace kroui {
namespace {

int ButtonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return KROLIB_UI_MOUSE_LEFT;
    case Qt::RightButton:
        return KROLIB_UI_MOUSE_RIGHT;
    case Qt::MiddleButton:
        return KROLIB_UI_MOUSE_MIDDLE;
    case Qt::BackButton:
        return KROLIB_UI_MOUSE_X1;
    case Qt::ForwardButton:
        return KROLIB_UI_MOUSE_X2;
    default:
        return -1;
    }
}

} // namespace

void MainForm::TakeMouse(bool take) {
    if (!take)
        EndHostCapture();
    MouseToHost = take;
}

bool MainForm::ReadMouseState(KROLIB_UI_MOUSE_STATE* state) {
    if (!MouseToHost || state == nullptr)
        return false;
    HostPointer.Read(*state, HostCapture);
    return true;
}

void MainForm::StartHostCapture() {
    if (!MouseToHost || HostCapture || QuitConfirmed)
        return;
    HostCapture = true;
    KROLIB_UI_RECT view{};
    GetGameViewRect(&view);
    const QPoint centre((view.left + view.right) / 2, (view.top + view.bottom) / 2);
    const int reach = std::min(view.right - view.left, view.bottom - view.top) / 4;
    const bool held =
        Pointer.Start(WindowHandle(), centre, reach, [this](const platform::PointerReport& r) {
            ReportPointer(r);
            // Moving with right Ctrl held lets go, as over the game view without a grab.
            if (r.kind == platform::PointerReport::Kind::Motion && MouseCursor.Capture &&
                platform::RightControlDown())
                MouseMenuItem_Click();
        });
    if (!held) {
        GameView->setCursor(Qt::BlankCursor);
        FollowedAt.reset();
    }
}

// A dialog, a hidden window or a withdrawn mouse item: the capture ends as by マウス, also
// when the item can no longer be chosen.
void MainForm::ReleaseHostCapture() {
    if (!HostCapture)
        return;
    MouseCursor.Capture = false;
    EndHostCapture();
    if (events::CommandAttached())
        events::Command(KROLIB_UI_MENU_MOUSE, 0);
}

void MainForm::EndHostCapture() {
    if (!HostCapture)
        return;
    HostCapture = false;
    Pointer.Stop();
    GameView->unsetCursor();
    for (const int button : HostPointer.ReleaseAll())
        events::Mouse(KROLIB_UI_MOUSE_EVENT_BUTTON, button, 0, HostPointer.Held());
}

void MainForm::ReportPointer(const platform::PointerReport& report) {
    switch (report.kind) {
    case platform::PointerReport::Kind::Motion:
        HostPointer.Motion(report.a, report.b);
        events::Mouse(KROLIB_UI_MOUSE_EVENT_MOTION, report.a, report.b, HostPointer.Held());
        break;
    case platform::PointerReport::Kind::Button:
        if (HostPointer.Button(report.a, report.b != 0))
            events::Mouse(KROLIB_UI_MOUSE_EVENT_BUTTON, report.a, report.b, HostPointer.Held());
        break;
    case platform::PointerReport::Kind::Wheel:
        HostPointer.Wheel(report.a, report.b);
        events::Mouse(KROLIB_UI_MOUSE_EVENT_WHEEL, report.a, report.b, HostPointer.Held());
        break;
    }
}

// Without a grab the pointer is only seen over the game view: motion is the change of its place
// there, in device pixels.
void MainForm::FollowGameViewPointer(const QEvent& event) {
    if (!HostCapture || Pointer.Active())
        return;
    using Kind = platform::PointerReport::Kind;
    switch (event.type()) {
    case QEvent::MouseMove: {
        const auto& move = static_cast<const QMouseEvent&>(event);
        const QPointF device = move.position() * devicePixelRatioF();
        const QPoint at(qRound(device.x()), qRound(device.y()));
        if (FollowedAt && at != *FollowedAt)
            ReportPointer({Kind::Motion, at.x() - FollowedAt->x(), at.y() - FollowedAt->y()});
        FollowedAt = at;
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const auto& click = static_cast<const QMouseEvent&>(event);
        if (const int button = ButtonNumber(click.button()); button >= 0)
            ReportPointer({Kind::Button, button, event.type() == QEvent::MouseButtonPress});
        break;
    }
    case QEvent::Wheel: {
        const auto& wheel = static_cast<const QWheelEvent&>(event);
        ReportPointer({Kind::Wheel, wheel.angleDelta().x(), wheel.angleDelta().y()});
        break;
    }
    case QEvent::Leave:
        FollowedAt.reset();
        break;
    default:
        break;
    }
}

} // namespace kroui
