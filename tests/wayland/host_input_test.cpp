// SPDX-License-Identifier: MIT
// Keys and the captured mouse on a Wayland compositor run natively. Nothing can type into or
// move the pointer of weston's headless output from outside (it offers no virtual keyboard,
// virtual pointer or test protocol), so these send the key and mouse events the toolkit makes
// from the compositor's, on the real Wayland platform: keys carry the keycode the compositor
// gives (evdev + 8), and the capture has no grab.
#include "api/ui.h"
#include "mainwindow/main_form.h"
#include "unit/support/host_recorder.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kroui::test {
namespace {

class WaylandInput : public HostRecorder {
protected:
    void SetUp() override {
        ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            << "runs under a Wayland compositor only";
        HostRecorder::SetUp();
        Attach({0, 5, 6});
        Form().Window.Active = true;
        Form().EnableMouseMenu(true);
        for (const int item : {KROLIB_UI_WINDOW_KEYBOARD, KROLIB_UI_WINDOW_MOUSE})
            ASSERT_EQ(KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, reinterpret_cast<void*>(item),
                                      reinterpret_cast<void*>(1), nullptr),
                      KROLIB_OK);
    }
    std::vector<Event> Of(int code) const {
        std::vector<Event> found;
        for (const Event& e : Events())
            if (e.code == code)
                found.push_back(e);
        return found;
    }
};

// The compositor's keycode decides: ¥ and ろ share their legend, the keypad's 7 follows Num
// Lock, the right Ctrl is told from the left.
TEST_F(WaylandInput, KeysFollowTheCompositorsKeycode) {
    struct Case {
        quint32 keycode;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::intptr_t vk, scan, sided;
    };
    const Case cases[] = {
        {132, Qt::Key_Backslash, Qt::NoModifier, 0xDC, 0x7D, 0xDC},
        {97, Qt::Key_Backslash, Qt::NoModifier, 0xE2, 0x73, 0xE2},
        {38, Qt::Key_A, Qt::ShiftModifier, 0x41, 0x1E, 0x41},
        {105, Qt::Key_Control, Qt::ControlModifier, 0x11, 0xE01D, 0xA3},
        {62, Qt::Key_Shift, Qt::ShiftModifier, 0x10, 0x36, 0xA1},
        {100, Qt::Key_Henkan, Qt::NoModifier, 0x1C, 0x79, 0x1C},
        {101, Qt::Key_Hiragana_Katakana, Qt::NoModifier, 0xF2, 0x70, 0xF2},
        {79, Qt::Key_7, Qt::KeypadModifier, 0x67, 0x47, 0x67},
        {79, Qt::Key_Home, Qt::KeypadModifier, 0x24, 0x47, 0x24},
        {104, Qt::Key_Enter, Qt::KeypadModifier, 0x0D, 0xE01C, 0x0D},
    };
    for (const Case& c : cases) {
        ClearEvents();
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, c.key, c.modifiers, c.keycode, 0, 0);
            QApplication::sendEvent(&Form(), &event);
        }
        const std::vector<Event> expected{
            {5, KROLIB_UI_EVENT_KEY, c.vk, c.scan, KROLIB_UI_KEY_PRESSED, c.sided},
            {5, KROLIB_UI_EVENT_KEY, c.vk, c.scan, KROLIB_UI_KEY_RELEASED, c.sided}};
        EXPECT_EQ(Of(KROLIB_UI_EVENT_KEY), expected) << c.keycode;
    }
}

// No grab here: the pointer is hidden over the game view and its moves there are the motion,
// in the device pixels of the surface.
TEST_F(WaylandInput, TheCapturedMouseIsFollowedInDevicePixels) {
    Form().MouseMenuItem_Click();
    EXPECT_EQ(Form().GameView->cursor().shape(), Qt::BlankCursor);
    const qreal ratio = Form().devicePixelRatioF();
    for (const QPoint at : {QPoint(100, 100), QPoint(110, 96)}) {
        QMouseEvent move(QEvent::MouseMove, at, Form().GameView->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(Form().GameView, &move);
    }
    const std::vector<Event> expected{{6, KROLIB_UI_EVENT_MOUSE, KROLIB_UI_MOUSE_EVENT_MOTION,
                                       qRound(10 * ratio), qRound(-4 * ratio), 0}};
    EXPECT_EQ(Of(KROLIB_UI_EVENT_MOUSE), expected) << "ratio " << ratio;
}

} // namespace
} // namespace kroui::test
