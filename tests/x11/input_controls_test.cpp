// SPDX-License-Identifier: MIT
// The hotkey box and the assignment buttons with real key presses on an X server under the
// Japanese 106 keymap, injected by X keycode through XTest.
#include "input/joypad_button.h"
#include "input/tenkey_button.h"
#include "settingsdialog/hotkey_button.h"

#include <QKeySequence>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#undef None

namespace kroui {
namespace {

// X keycodes of the jp106 layout.
constexpr unsigned ShiftKey = 50;
constexpr unsigned CtrlKey = 37;
constexpr unsigned SKey = 39;
constexpr unsigned RoKey = 97;
constexpr unsigned YenKey = 132;
constexpr unsigned TabKey = 23;

class Keyboard {
public:
    Keyboard() : m_Display(XOpenDisplay(nullptr)) {}
    ~Keyboard() {
        if (m_Display)
            XCloseDisplay(m_Display);
    }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    bool Ready() const { return m_Display != nullptr; }
    // The window that has the X input focus, as the server sees it.
    unsigned long FocusedWindow() const {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(m_Display, &focus, &revert);
        return focus;
    }
    void Press(unsigned keycode) { Send(keycode, true); }
    void Release(unsigned keycode) { Send(keycode, false); }
    void Tap(unsigned keycode) {
        Press(keycode);
        Release(keycode);
    }

private:
    // Each key event is delivered and handled before the next is sent.
    void Send(unsigned keycode, bool down) {
        XTestFakeKeyEvent(m_Display, keycode, down ? True : False, CurrentTime);
        XSync(m_Display, False);
        QTest::qWait(20);
    }

    Display* m_Display;
};

class InputControlsX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(keyboard.Ready()) << "no X display";
        auto* layout = new QVBoxLayout(&window);
        box = new HotkeyButton(&window);
        tenkey = new TenkeyButton(&window);
        joypad = new JoypadButton(&window);
        for (QWidget* widget : {static_cast<QWidget*>(box), static_cast<QWidget*>(tenkey),
                                static_cast<QWidget*>(joypad)})
            layout->addWidget(widget);
        tenkey->setMinimumSize(50, 50);
        joypad->setMinimumSize(40, 40);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Qt may call the window active before the server moves the focus: a key sent in
        // between would go to the previous window.
        const unsigned long id = window.winId();
        ASSERT_TRUE(Eventually([&] { return keyboard.FocusedWindow() == id; }))
            << "the X focus never reached the window";
    }
    // Qt reads the X events on its own connection: wait for the effect, not a fixed time.
    template <typename Widget> static void ExpectText(Widget* widget, const QString& text) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return widget->text() == text; }, 2000))
            << widget->text().toStdString() << " instead of " << text.toStdString();
    }
    template <typename Condition> static bool Eventually(Condition condition) {
        return QTest::qWaitFor(condition, 2000);
    }
    void Focus(QWidget* widget) {
        widget->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([widget] { return widget->hasFocus(); }, 2000));
    }

    Keyboard keyboard;
    QWidget window;
    HotkeyButton* box = nullptr;
    TenkeyButton* tenkey = nullptr;
    JoypadButton* joypad = nullptr;
};

TEST_F(InputControlsX11Test, ShiftThenCtrlThenS) {
    Focus(box);
    keyboard.Press(ShiftKey);
    ExpectText(box, QStringLiteral("Shift + "));
    keyboard.Press(CtrlKey);
    ExpectText(box, QStringLiteral("Ctrl + Shift + "));
    keyboard.Press(SKey);
    keyboard.Release(SKey);
    keyboard.Release(CtrlKey);
    keyboard.Release(ShiftKey);
    ExpectText(box, QStringLiteral("Ctrl + Shift + S"));
    EXPECT_EQ(box->Hotkey(), 0x0353u);
}

TEST_F(InputControlsX11Test, ModifierReleasedAloneClears) {
    Focus(box);
    keyboard.Press(CtrlKey);
    ExpectText(box, QStringLiteral("Ctrl + "));
    keyboard.Release(CtrlKey);
    ExpectText(box, QStringLiteral("なし"));
}

// The ro and yen keys give the same keysym; only their positions tell them apart.
TEST_F(InputControlsX11Test, RoAndYenKeysByPosition) {
    Focus(box);
    keyboard.Tap(RoKey);
    ExpectText(box, QStringLiteral("\\"));
    EXPECT_EQ(box->Hotkey(), 0xE2u);
    keyboard.Press(ShiftKey);
    keyboard.Tap(YenKey);
    keyboard.Release(ShiftKey);
    ExpectText(box, QStringLiteral("Shift + \\"));
    EXPECT_EQ(box->Hotkey(), 0x1DCu);

    QTest::mouseClick(tenkey, Qt::LeftButton);
    ASSERT_TRUE(tenkey->Pushed());
    Focus(tenkey);
    keyboard.Tap(RoKey);
    EXPECT_TRUE(Eventually([this] { return !tenkey->Pushed(); }));
    EXPECT_EQ(tenkey->KeyCode(), 0xE2);
    ExpectText(tenkey, QStringLiteral("\\"));

    QTest::mouseClick(joypad, Qt::LeftButton);
    Focus(joypad);
    keyboard.Tap(YenKey);
    EXPECT_TRUE(Eventually([this] { return !joypad->Pushed(); }));
    EXPECT_EQ(joypad->AssignType(), 0u);
    EXPECT_EQ(joypad->AssignOption1(), 0xDC);
    ExpectText(joypad, QStringLiteral("\\"));
}

// The window manager binds the Print key itself, as the platform does, so the key is only
// ever relayed; the modifiers physically held then are not part of it.
TEST_F(InputControlsX11Test, PrintScreenRelayedAlone) {
    Focus(box);
    keyboard.Press(CtrlKey);
    ExpectText(box, QStringLiteral("Ctrl + "));
    box->PressPrintScreenKey();
    EXPECT_EQ(box->Hotkey(), 0x2Cu);
    keyboard.Release(CtrlKey);
    EXPECT_EQ(box->Hotkey(), 0x2Cu);
    ExpectText(box, QKeySequence(Qt::Key_Print).toString(QKeySequence::NativeText));
}

TEST_F(InputControlsX11Test, ArmedTenkeyIgnoresShiftAndTakesTheKey) {
    QTest::mouseClick(tenkey, Qt::LeftButton);
    Focus(tenkey);
    keyboard.Press(ShiftKey);
    QTest::qWait(50);
    EXPECT_TRUE(tenkey->Pushed());
    keyboard.Tap(SKey);
    keyboard.Release(ShiftKey);
    EXPECT_TRUE(Eventually([this] { return !tenkey->Pushed(); }));
    EXPECT_EQ(tenkey->KeyCode(), 0x53);
}

// Armed, the gamepad button takes Tab as its key; idle, Tab moves the focus on.
TEST_F(InputControlsX11Test, ArmedJoypadTakesTab) {
    QTest::mouseClick(joypad, Qt::LeftButton);
    Focus(joypad);
    keyboard.Tap(TabKey);
    ExpectText(joypad, QStringLiteral("Tab"));
    EXPECT_FALSE(joypad->Pushed());
    EXPECT_EQ(joypad->AssignOption1(), 0x09);
    EXPECT_TRUE(joypad->hasFocus());
    joypad->setFocusPolicy(Qt::StrongFocus);
    keyboard.Tap(TabKey);
    EXPECT_TRUE(Eventually([this] { return !joypad->hasFocus(); }));
}

} // namespace
} // namespace kroui
