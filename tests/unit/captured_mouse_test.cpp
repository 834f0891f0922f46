// SPDX-License-Identifier: MIT
// The captured mouse for a host that takes it, where no pointer grab exists (offscreen, as on
// Wayland): followed over the game view, reported in device pixels, released on every way out.
#include "api/ui.h"
#include "mainwindow/main_form.h"
#include "unit/support/host_recorder.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <functional>

namespace kroui::test {
namespace {

// Sends mouse and wheel events straight to the game view and compares what a recording host hears
// with events built by small helpers. The fixture attaches the host, marks the window active,
// enables the mouse menu and switches the captured mouse on; tests then start the capture through
// the menu item. Both the event stream and the polled mouse state are checked. The ways out of the
// capture are run from a table, since each must report held buttons as released exactly once.
constexpr int MouseSlot = 6;

Event Mouse(std::intptr_t kind, std::intptr_t a, std::intptr_t b, std::intptr_t buttons) {
    return {MouseSlot, KROLIB_UI_EVENT_MOUSE, kind, a, b, buttons};
}
Event Motion(int dx, int dy, int buttons = 0) {
    return Mouse(KROLIB_UI_MOUSE_EVENT_MOTION, dx, dy, buttons);
}
// The index is 0 for left and 1 for right, while the last argument is the mask after the change:
// left is 1, right is 2, both are 3.
Event Button(int button, int down, int buttons) {
    return Mouse(KROLIB_UI_MOUSE_EVENT_BUTTON, button, down, buttons);
}

class CapturedMouse : public HostRecorder {
protected:
    void SetUp() override {
        HostRecorder::SetUp();
        Attach({0, MouseSlot});
        Form().Window.Active = true;
        Form().EnableMouseMenu(true);
        TakeMouse(true);
    }
    // The selector and the switch travel as integers cast to pointers; they are values, not
    // addresses to read from.
    void TakeMouse(bool take) {
        ASSERT_EQ(KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW,
                                  reinterpret_cast<void*>(KROLIB_UI_WINDOW_MOUSE),
                                  reinterpret_cast<void*>(take ? 1 : 0), nullptr),
                  KROLIB_OK);
    }
    // The event names no held button. A mask in a reported motion, such as the 3 in Motion(-2, 0,
    // 3), must therefore come from presses seen earlier.
    void Move(QPoint to) {
        QMouseEvent move(QEvent::MouseMove, to, Form().GameView->mapToGlobal(to), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Form().GameView, &move);
    }
    // Sends one transition only, so a test can keep a button held. A press carries just its own
    // button, even when another is already down.
    void Click(QEvent::Type type, Qt::MouseButton button, QPoint at) {
        QMouseEvent click(type, at, Form().GameView->mapToGlobal(at), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Form().GameView, &click);
    }
    // One notch is 120 units of angle delta, the usual Qt wheel step.
    void Wheel(QPoint at, int notches) {
        QWheelEvent wheel(at, Form().GameView->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(Form().GameView, &wheel);
    }
    // Menu commands are recorded in the same stream, so they are filtered out here with the order
    // kept.
    std::vector<Event> MouseEvents() const {
        std::vector<Event> mouse;
        for (const Event& e : Events())
            if (e.code == KROLIB_UI_EVENT_MOUSE)
                mouse.push_back(e);
        return mouse;
    }
    KROLIB_RESULT ReadState(KROLIB_UI_MOUSE_STATE* state) {
        return KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW,
                               reinterpret_cast<void*>(KROLIB_UI_WINDOW_MOUSE_STATE), state,
                               nullptr);
    }
};

TEST_F(CapturedMouse, MotionButtonsAndWheelReachTheHostWhileItHoldsTheMouse) {
    Form().MouseMenuItem_Click();
    EXPECT_EQ(Form().GameView->cursor().shape(), Qt::BlankCursor);
    // The first position only sets the reference and is not reported; the move from (100, 100) to
    // (110, 95) then gives (10, -5).
    Move({100, 100});
    Move({110, 95});
    Click(QEvent::MouseButtonPress, Qt::LeftButton, {110, 95});
    Click(QEvent::MouseButtonPress, Qt::RightButton, {110, 95});
    Move({108, 95});
    Wheel({108, 95}, 1);
    Click(QEvent::MouseButtonRelease, Qt::LeftButton, {108, 95});
    EXPECT_EQ(MouseEvents(), (std::vector<Event>{
                                 Motion(10, -5), Button(0, 1, 1), Button(1, 1, 3), Motion(-2, 0, 3),
                                 Mouse(KROLIB_UI_MOUSE_EVENT_WHEEL, 0, 120, 3), Button(0, 0, 2)}));
    KROLIB_UI_MOUSE_STATE state{};
    ASSERT_EQ(ReadState(&state), KROLIB_OK);
    // The sums cover both motions: 10 - 2 = 8 and -5 + 0 = -5.
    EXPECT_EQ(state.dx, 8);
    EXPECT_EQ(state.dy, -5);
    EXPECT_EQ(state.wheel, 120);
    EXPECT_EQ(state.buttons, 2u);
    // Presses collect the bits of left and right, 1 | 2 = 3, and keep the left one after its
    // release, while the buttons above show only right still held.
    EXPECT_EQ(state.presses, 3u);
    EXPECT_EQ(state.captured, 1);
    ASSERT_EQ(ReadState(&state), KROLIB_OK);
    EXPECT_EQ(state.dx, 0); // a read clears the sums
    EXPECT_EQ(state.presses, 0u);
    // The held mask is a current state, not a sum, so reading does not clear it.
    EXPECT_EQ(state.buttons, 2u);
}

// Each way the capture ends: the held button released first, then the command as before;
// nothing more is reported and the pointer shows again.
TEST_F(CapturedMouse, EveryWayOutReleasesTheHeldButtonsOnce) {
    struct Case {
        const char* what;
        std::function<void()> end;
        bool markStays; // the capture mark outlives the end: the next マウス releases it
    };
    const Case cases[] = {
        {"マウス again", [this] { Form().MouseMenuItem_Click(); }, false},
        {"deactivation", [this] { Form().MainForm_Deactivate(); }, false},
        {"menu", [this] { Form().MainMenu_Active(); }, false},
        {"switched off", [this] { TakeMouse(false); }, true},
        {"settings dialog",
         [this] {
             // Queued before the click, because the modal dialog holds up the calling code until
             // it is closed from within its own event loop.
             QTimer::singleShot(30, qApp, [] {
                 if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                     dialog->reject();
             });
             Form().EnvConfigMenuItem_Click();
         },
         false},
        {"mouse item withdrawn", [this] { Form().EnableMouseMenu(false); }, false},
        {"window hidden", [this] { Form().HideForm(); }, false},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once, so each case tears down first and starts
        // afresh; the final TearDown then pairs with the last SetUp.
        TearDown();
        SetUp();
        Form().MouseMenuItem_Click();
        Move({50, 50});
        Click(QEvent::MouseButtonPress, Qt::RightButton, {50, 50});
        // Drops the start of the capture and the press, so that only what the end itself reports
        // is compared.
        ClearEvents();
        c.end();
        EXPECT_EQ(MouseEvents(), std::vector<Event>{Button(1, 0, 0)}) << c.what;
        // The physical release comes after the reported one. The list must stay at a single event,
        // or the host would see the button go up twice.
        Move({60, 60});
        Click(QEvent::MouseButtonRelease, Qt::RightButton, {60, 60});
        EXPECT_EQ(MouseEvents(), std::vector<Event>{Button(1, 0, 0)}) << c.what;
        EXPECT_NE(Form().GameView->cursor().shape(), Qt::BlankCursor) << c.what;
        ClearEvents();
        // Needed for the case that withdrew the item; otherwise the next click could not start a
        // capture.
        Form().EnableMouseMenu(true);
        Form().MouseMenuItem_Click();
        const std::vector<Event> again = Commands();
        ASSERT_FALSE(again.empty()) << c.what;
        // A click toggles the mark: where the end cleared it the command carries 1, where it
        // stayed set the command carries 0.
        EXPECT_EQ(again.back(), Command(8, c.markStays ? 0 : 1)) << c.what;
    }
}

TEST_F(CapturedMouse, LeavingFullScreenReleasesTheMouse) {
    Form().FullScreenMenuItem_Click();
    Form().MouseMenuItem_Click();
    Move({50, 50});
    Click(QEvent::MouseButtonPress, Qt::LeftButton, {50, 50});
    ClearEvents();
    // Picking a window size while in full screen is what leaves full screen here.
    Form().ChooseMenuMark(KROLIB_UI_MENU_WINDOW, KROLIB_UI_WINDOW_X1);
    EXPECT_EQ(MouseEvents(), std::vector<Event>{Button(0, 0, 0)});
    EXPECT_FALSE(Form().MouseCursor.Capture);
}

TEST_F(CapturedMouse, NothingWithoutTheSwitchOrWhenTheHostRefuses) {
    struct Case {
        bool take;
        KROLIB_RESULT answer;
    };
    for (const Case c : {Case{false, KROLIB_OK}, Case{true, KROLIB_FAILED}}) {
        TearDown();
        SetUp();
        TakeMouse(c.take);
        // The answer has to be in place before the click, which is when the host is asked.
        AnswerCommand(KROLIB_UI_MENU_MOUSE, c.answer);
        Form().MouseMenuItem_Click();
        EXPECT_TRUE(Form().MouseCursor.Capture); // the mark as before, whatever the answer
        EXPECT_NE(Form().GameView->cursor().shape(), Qt::BlankCursor);
        Move({10, 10});
        Move({20, 20});
        Click(QEvent::MouseButtonPress, Qt::LeftButton, {20, 20});
        EXPECT_EQ(MouseEvents(), std::vector<Event>{}) << c.take;
        KROLIB_UI_MOUSE_STATE state{};
        // Reading the state depends on the switch alone: a host that took the mouse but refused
        // the command still gets an OK.
        EXPECT_EQ(ReadState(&state), c.take ? KROLIB_OK : KROLIB_FAILED);
    }
}

} // namespace
} // namespace kroui::test
