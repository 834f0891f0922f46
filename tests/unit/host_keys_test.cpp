// SPDX-License-Identifier: MIT
// Keys handed on to a host that takes the keyboard: what it hears, when held keys are released
// for it, the polled state, and silence for a host that did not ask.
#include "api/ui.h"
#include "mainwindow/main_form.h"
#include "platform/key_mapping.h"
#include "unit/support/host_recorder.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <array>
#include <functional>

namespace kroui::test {
namespace {

// Sends made-up Qt key events to the main form and compares the key events that arrive at the
// host's slot, in order, with the expected codes. The fixture attaches the slots, asks for the
// keyboard through the configuration call and marks the window active, and a test then sends keys
// and reads the filtered record. Delivery is direct, so a result can be checked right after
// sending. The last two tests need no form: they check the functions that turn a key's place into
// codes.
constexpr int KeySlot = 5;

// The field order is fixed by Event: slot, event code, virtual key, scan code, flags and last the
// left or right form of the key.
Event Key(std::intptr_t vk, std::intptr_t scan, std::intptr_t flags, std::intptr_t sided) {
    return {KeySlot, KROLIB_UI_EVENT_KEY, vk, scan, flags, sided};
}
// A sided value of 0 means "same as vk". Press(0x41, 0x1E) therefore expects 0x41 in both fields,
// while left Shift has to pass 0xA0 next to 0x10.
Event Press(std::intptr_t vk, std::intptr_t scan, std::intptr_t sided = 0) {
    return Key(vk, scan, KROLIB_UI_KEY_PRESSED, sided ? sided : vk);
}
Event Release(std::intptr_t vk, std::intptr_t scan, std::intptr_t sided = 0) {
    return Key(vk, scan, KROLIB_UI_KEY_RELEASED, sided ? sided : vk);
}

class HostKeys : public HostRecorder {
protected:
    // Must be repeatable within one test, because the held-keys test tears the fixture down and
    // sets it up again for each of its cases.
    void SetUp() override {
        HostRecorder::SetUp();
        Attach({0, 1, 3, 4, KeySlot});
        TakeKeyboard(true);
        // Sets the active flag directly instead of depending on an activation event from the
        // window system.
        Form().Window.Active = true;
    }
    // The item and the value travel as integers cast to pointers, not as addresses. ASSERT_EQ
    // leaves only this function when it fails, so the calling test still continues.
    void TakeKeyboard(bool take) {
        ASSERT_EQ(KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW,
                                  reinterpret_cast<void*>(KROLIB_UI_WINDOW_KEYBOARD),
                                  reinterpret_cast<void*>(take ? 1 : 0), nullptr),
                  KROLIB_OK);
    }
    // sendEvent returns after the event has been handled, so the event can live on the stack. A
    // null target means the form itself; the drive bar test passes a child widget instead.
    void Send(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              bool autoRepeat = false, QObject* to = nullptr) {
        QKeyEvent event(type, key, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(to != nullptr ? to : &Form(), &event);
    }
    void Tap(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Send(QEvent::KeyPress, key, modifiers);
        Send(QEvent::KeyRelease, key, modifiers);
    }
    // Filters out the other events the form reports, such as commands, and keeps the order in
    // which the keys arrived.
    std::vector<Event> Keys() const {
        std::vector<Event> keys;
        for (const Event& e : Events())
            if (e.code == KROLIB_UI_EVENT_KEY)
                keys.push_back(e);
        return keys;
    }
    // The two buffers play different parts: without counts the call reads the state and leaves the
    // tap counts alone, while a null state makes it fail.
    KROLIB_RESULT ReadState(std::uint8_t* state, std::uint8_t* counts) {
        return KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW,
                               reinterpret_cast<void*>(KROLIB_UI_WINDOW_KEY_STATE), state, counts);
    }
    // Closes whatever modal window opens next.
    void CloseNextModal() {
        // Arm this before opening the dialog. The opening call blocks in the dialog's own event
        // loop, and the timer fires inside that loop. If no dialog is active when it fires,
        // nothing happens.
        QTimer::singleShot(30, qApp, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
    }
};

// Without a place in the event (offscreen), codes come from the toolkit's key and the place is
// the first the Japanese layout gives that code.
TEST_F(HostKeys, PressAndReleaseCarryTheCodesOfTheKey) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int vk, scan, sided;
    };
    // The last column differs from the virtual key only for Shift, Control and Alt, which report
    // their left-hand codes. The keypad modifier selects the keypad code, as with 0x65 for Key_5,
    // while Key_1 without it gives the digit row's 0x31. An 0xE0 in the high byte, as in 0xE04B
    // for Left, marks an extended key.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 0x41, 0x1E, 0x41},
        {Qt::Key_1, Qt::NoModifier, 0x31, 0x02, 0x31},
        {Qt::Key_Shift, Qt::ShiftModifier, 0x10, 0x2A, 0xA0},
        {Qt::Key_Control, Qt::ControlModifier, 0x11, 0x1D, 0xA2},
        {Qt::Key_Alt, Qt::AltModifier, 0x12, 0x38, 0xA4},
        {Qt::Key_yen, Qt::NoModifier, 0xDC, 0x7D, 0xDC},
        {Qt::Key_Backslash, Qt::NoModifier, 0xE2, 0x73, 0xE2},
        {Qt::Key_At, Qt::NoModifier, 0xC0, 0x1A, 0xC0},
        {Qt::Key_Colon, Qt::NoModifier, 0xBA, 0x28, 0xBA},
        {Qt::Key_Henkan, Qt::NoModifier, 0x1C, 0x79, 0x1C},
        {Qt::Key_Muhenkan, Qt::NoModifier, 0x1D, 0x7B, 0x1D},
        {Qt::Key_Hiragana_Katakana, Qt::NoModifier, 0xF2, 0x70, 0xF2},
        {Qt::Key_Eisu_toggle, Qt::NoModifier, 0xF0, 0x3A, 0xF0},
        {Qt::Key_Zenkaku_Hankaku, Qt::NoModifier, 0xF3, 0x29, 0xF3},
        {Qt::Key_5, Qt::KeypadModifier, 0x65, 0x4C, 0x65},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A, 0x37, 0x6A},
        {Qt::Key_Left, Qt::NoModifier, 0x25, 0xE04B, 0x25},
        {Qt::Key_F12, Qt::NoModifier, 0x7B, 0x58, 0x7B},
        {Qt::Key_F13, Qt::NoModifier, 0x7C, 0x64, 0x7C},
        {Qt::Key_Return, Qt::NoModifier, 0x0D, 0x1C, 0x0D},
        {Qt::Key_Escape, Qt::NoModifier, 0x1B, 0x01, 0x1B},
    };
    for (const Case& c : cases) {
        ClearEvents();
        Tap(c.key, c.modifiers);
        // Compares the whole list, so a doubled or additional event fails the case just as a wrong
        // code does.
        EXPECT_EQ(Keys(), (std::vector<Event>{Press(c.vk, c.scan, c.sided),
                                              Release(c.vk, c.scan, c.sided)}))
            << c.key;
    }
}

TEST_F(HostKeys, NothingReachesAHostThatDidNotAsk) {
    // The fixture has already switched the keyboard on, so this also covers a host that gives it
    // back.
    TakeKeyboard(false);
    for (Qt::Key key : {Qt::Key_A, Qt::Key_Shift, Qt::Key_Henkan, Qt::Key_F1})
        Tap(key);
    // B stays held on purpose. Going full screen releases held keys for a host that has the
    // keyboard, and here even that release must not be reported.
    Send(QEvent::KeyPress, Qt::Key_B);
    Form().FullScreenMenuItem_Click();
    EXPECT_EQ(Keys(), std::vector<Event>{});
    std::array<std::uint8_t, KROLIB_UI_KEY_STATE_SIZE> state{};
    EXPECT_EQ(ReadState(state.data(), nullptr), KROLIB_FAILED);
}

// Six events go in and four come out: the press, two repeats and the final release. The release
// marked as auto-repeat is dropped and the key stays held, otherwise the following presses would
// not count as repeats.
TEST_F(HostKeys, AutoRepeatIsMarkedAndItsReleasesAreNotReported) {
    Send(QEvent::KeyPress, Qt::Key_Z);
    Send(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, true);
    Send(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, true);
    Send(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, true);
    Send(QEvent::KeyRelease, Qt::Key_Z);
    Send(QEvent::KeyRelease, Qt::Key_Z); // nothing held any more
    EXPECT_EQ(Keys(), (std::vector<Event>{
                          Press(0x5A, 0x2C), Key(0x5A, 0x2C, KROLIB_UI_KEY_REPEAT, 0x5A),
                          Key(0x5A, 0x2C, KROLIB_UI_KEY_REPEAT, 0x5A), Release(0x5A, 0x2C)}));
}

// The Alt key is the host's; the key that completes a command belongs to the library.
TEST_F(HostKeys, AltCommandKeysStayTheLibrarys) {
    Form().EnableMouseMenu(true);
    Send(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    // P completes a command, so it shows up as the single command event and neither its press nor
    // its release reaches the host.
    Tap(Qt::Key_P, Qt::AltModifier);
    Tap(Qt::Key_Q, Qt::AltModifier); // no command
    // The release of Alt is still reported although Alt took part in a command. Without it the
    // host would go on seeing Alt as held.
    Send(QEvent::KeyRelease, Qt::Key_Alt);
    EXPECT_EQ(Commands(), std::vector<Event>{Command(9, 1)});
    EXPECT_EQ(Keys(), (std::vector<Event>{Press(0x12, 0x38, 0xA4), Press(0x51, 0x10),
                                          Release(0x51, 0x10), Release(0x12, 0x38, 0xA4)}));
}

// Whatever takes the keyboard away releases what the host holds, once; the real releases that
// follow are not reported again.
TEST_F(HostKeys, HeldKeysAreReleasedOnceWhenTheKeyboardGoesElsewhere) {
    struct Case {
        const char* what;
        std::function<void()> takeAway;
    };
    // The actions look up Form() when they run and keep no reference to it, because every case
    // gets a newly set up fixture.
    const Case cases[] = {
        {"deactivation",
         [this] {
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(&Form(), &deactivate);
         }},
        {"menu",
         [this] {
             // popup does not block, so the events have to be processed by hand for the menu to
             // really open, and again for it to close.
             QMenu* menu = Form().DisplayModeMenuItem;
             menu->popup(Form().mapToGlobal(QPoint(0, 0)));
             QApplication::processEvents();
             menu->hide();
             QApplication::processEvents();
         }},
        {"settings dialog",
         [this] {
             // The closing timer comes first because the click does not return until the dialog is
             // closed.
             CloseNextModal();
             Form().EnvConfigMenuItem_Click();
         }},
        {"reset question",
         [this] {
             // The answer is likewise arranged before the click, and No declines the restart, so
             // only the question itself is measured.
             AnswerNextBox(QMessageBox::No);
             Form().RestartMenuItem_Click();
         }},
        {"full screen", [this] { Form().FullScreenMenuItem_Click(); }},
        {"back to a window",
         [this] {
             // Going full screen already releases the two keys pressed by the loop. They are
             // pressed again and the record is cleared, so only the return to a window is
             // measured.
             Form().FullScreenMenuItem_Click();
             Send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
             Send(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier);
             ClearEvents();
             Form().ChooseMenuMark(KROLIB_UI_MENU_WINDOW, KROLIB_UI_WINDOW_X1);
         }},
        {"switched off", [this] { TakeKeyboard(false); }},
    };
    for (const Case& c : cases) {
        // The cases leave the form inactive, in full screen or without the keyboard, so each one
        // starts from a rebuilt fixture. The calls stay balanced: the framework's own SetUp is
        // undone first, and its closing TearDown matches the last SetUp here.
        TearDown();
        SetUp();
        Send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        Send(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier);
        ClearEvents();
        c.takeAway();
        // The order counts in this comparison: Shift is released before A.
        const std::vector<Event> released{Release(0x10, 0x2A, 0xA0), Release(0x41, 0x1E)};
        EXPECT_EQ(Keys(), released) << c.what;
        ClearEvents();
        // The user lets go only now. The host has already been told, so a second release would be
        // one without a matching press.
        Send(QEvent::KeyRelease, Qt::Key_A);
        Send(QEvent::KeyRelease, Qt::Key_Shift);
        EXPECT_EQ(Keys(), std::vector<Event>{}) << c.what;
    }
}

TEST_F(HostKeys, KeysOnTheDriveBarAreReportedOnceAndNeverOperateTheLists) {
    const char* const titles[] = {"A", "B", "C", nullptr};
    Form().SetDriveList(0, titles);
    // Selects the middle of three titles, so both Down and End would move the selection to index 2
    // if the list acted on them.
    Form().SelectDrive(0, 1);
    Form().ShowForm();
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_End})
        Tap(key, Qt::NoModifier);
    ClearEvents();
    // These keys go to the list widget itself. If the widget and the form both reported them, each
    // press and release would appear twice.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_End}) {
        Send(QEvent::KeyPress, key, Qt::NoModifier, false, Form().Drive1List);
        Send(QEvent::KeyRelease, key, Qt::NoModifier, false, Form().Drive1List);
    }
    EXPECT_EQ(Form().Drive1List->currentIndex(), 1);
    EXPECT_EQ(Keys(), (std::vector<Event>{Press(0x28, 0xE050), Release(0x28, 0xE050),
                                          Press(0x23, 0xE04F), Release(0x23, 0xE04F)}));
}

TEST_F(HostKeys, StateShowsHeldKeysAndCountsTapsUntilRead) {
    using Bytes = std::array<std::uint8_t, KROLIB_UI_KEY_STATE_SIZE>;
    Bytes state{}, counts{};
    Send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    Tap(Qt::Key_B, Qt::ShiftModifier);
    Tap(Qt::Key_B, Qt::ShiftModifier);
    Send(QEvent::KeyPress, Qt::Key_C, Qt::ShiftModifier);
    Send(QEvent::KeyPress, Qt::Key_C, Qt::ShiftModifier, true); // repeats are not presses
    // Reads without a counts buffer first. Had this call cleared the counts, the next one would
    // not find B's two taps.
    ASSERT_EQ(ReadState(state.data(), nullptr), KROLIB_OK);     // counts kept
    ASSERT_EQ(ReadState(state.data(), counts.data()), KROLIB_OK);
    struct Byte {
        int vk;
        std::uint8_t state, count;
    };
    // The bit 0x80 marks a held key. Shift appears under both its general code 0x10 and its left
    // code 0xA0, but not under the right one, 0xA1. B is up again and reads 0x00 with a count of
    // 2, and C counts 1 despite its repeat.
    const Byte expected[] = {
        {0x10, 0x81, 1}, {0xA0, 0x81, 1}, {0xA1, 0x00, 0}, {0x42, 0x00, 2},
        {0x43, 0x81, 1}, {0x41, 0x00, 0}, {0x11, 0x00, 0},
    };
    for (const Byte& b : expected) {
        EXPECT_EQ(state[b.vk], b.state) << std::hex << b.vk;
        EXPECT_EQ(counts[b.vk], b.count) << std::hex << b.vk;
    }
    ASSERT_EQ(ReadState(state.data(), counts.data()), KROLIB_OK);
    EXPECT_EQ(counts, Bytes{}); // a read clears the counts
    EXPECT_EQ(ReadState(nullptr, counts.data()), KROLIB_FAILED);
    // Losing the window must also clear the polled state, or a host that only polls would see
    // Shift and C held on.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&Form(), &deactivate);
    ASSERT_EQ(ReadState(state.data(), counts.data()), KROLIB_OK);
    // Only the held bit is tested, since the rest of the byte is not part of this rule.
    EXPECT_EQ(state[0x10] & 0x80, 0);
    EXPECT_EQ(state[0x43] & 0x80, 0);
}

TEST_F(HostKeys, TheSwitchReadsBack) {
    // Starts at neither 0 nor 1, so a call that reports success without writing is noticed.
    std::int32_t on = -1;
    const auto item = reinterpret_cast<void*>(KROLIB_UI_WINDOW_KEYBOARD);
    ASSERT_EQ(KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW, item, &on, nullptr), KROLIB_OK);
    EXPECT_EQ(on, 1);
    TakeKeyboard(false);
    ASSERT_EQ(KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW, item, &on, nullptr), KROLIB_OK);
    EXPECT_EQ(on, 0);
    EXPECT_EQ(KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW, item, nullptr, nullptr), KROLIB_FAILED);
}

// Where the platform gives the key's place (X11 and Wayland both pass the X keycode, evdev + 8),
// codes follow the place, whatever the layout's legend or Shift says.
TEST(KeyPlaces, EveryJapaneseKeyboardRowHasItsCodes) {
    struct Case {
        quint32 keycode;
        vk::Code vk;
        quint32 scan;
    };
    // For many keys the scan code is simply the keycode minus 8: A has 38, and 38 - 8 = 30 = 0x1E.
    // Others need an entry of their own, such as 133, which gives 0xE05B. Left and right modifiers
    // share a virtual key, 0x10 for both 50 and 62, and differ only in the scan code.
    const Case cases[] = {
        // Escape, the digit row with - ^ ¥ and Backspace.
        {9, 0x1B, 0x01},
        {10, 0x31, 0x02},
        {19, 0x30, 0x0B},
        {20, 0xBD, 0x0C},
        {21, 0xDE, 0x0D},
        {132, 0xDC, 0x7D},
        {22, 0x08, 0x0E},
        // Tab, Q..P, @ [ and Enter.
        {23, 0x09, 0x0F},
        {24, 0x51, 0x10},
        {33, 0x50, 0x19},
        {34, 0xC0, 0x1A},
        {35, 0xDB, 0x1B},
        {36, 0x0D, 0x1C},
        // 英数, A..L, ; : ].
        {66, 0xF0, 0x3A},
        {38, 0x41, 0x1E},
        {46, 0x4C, 0x26},
        {47, 0xBB, 0x27},
        {48, 0xBA, 0x28},
        {51, 0xDD, 0x2B},
        // Shifts, Z..M , . / ろ.
        {50, 0x10, 0x2A},
        {52, 0x5A, 0x2C},
        {58, 0x4D, 0x32},
        {59, 0xBC, 0x33},
        {60, 0xBE, 0x34},
        {61, 0xBF, 0x35},
        {97, 0xE2, 0x73},
        {62, 0x10, 0x36},
        // The bottom row: Ctrl, Windows, Alt, 無変換, Space, 変換, カナ, the right-hand ones.
        {37, 0x11, 0x1D},
        {133, 0x5B, 0xE05B},
        {64, 0x12, 0x38},
        {102, 0x1D, 0x7B},
        {65, 0x20, 0x39},
        {100, 0x1C, 0x79},
        {101, 0xF2, 0x70},
        {108, 0x12, 0xE038},
        {134, 0x5C, 0xE05C},
        {135, 0x5D, 0xE05D},
        {105, 0x11, 0xE01D},
        // 半角/全角, function keys, the editing block and arrows.
        {49, 0xF3, 0x29},
        {67, 0x70, 0x3B},
        {76, 0x79, 0x44},
        {95, 0x7A, 0x57},
        {96, 0x7B, 0x58},
        {191, 0x7C, 0x64},
        {202, 0x87, 0x76},
        {107, 0x2C, 0xE037},
        {78, 0x91, 0x46},
        {127, 0x13, 0xE11D},
        {118, 0x2D, 0xE052},
        {110, 0x24, 0xE047},
        {112, 0x21, 0xE049},
        {119, 0x2E, 0xE053},
        {115, 0x23, 0xE04F},
        {117, 0x22, 0xE051},
        {111, 0x26, 0xE048},
        {113, 0x25, 0xE04B},
        {116, 0x28, 0xE050},
        {114, 0x27, 0xE04D},
        // The keypad's operators, Num Lock and Enter (digit places follow Num Lock).
        {77, 0x90, 0xE045},
        {106, 0x6F, 0xE035},
        {63, 0x6A, 0x37},
        {82, 0x6D, 0x4A},
        {86, 0x6B, 0x4E},
        {104, 0x0D, 0xE01C},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::VirtualKeyFromX11Keycode(c.keycode), c.vk) << c.keycode;
        EXPECT_EQ(platform::ScanCodeFromX11Keycode(c.keycode), c.scan) << c.keycode;
    }
    // The keypad block follows the subtraction throughout, from 79 - 8 = 0x47 to 91 - 8 = 0x53.
    // Only scan codes are checked here, because the digits' virtual keys depend on Num Lock.
    for (quint32 place = 79; place <= 91; ++place)
        EXPECT_EQ(platform::ScanCodeFromX11Keycode(place), place - 8) << place;
    // A place without a key gives 0, which is the value for "no scan code".
    EXPECT_EQ(platform::ScanCodeFromX11Keycode(255), 0u);
}

TEST(KeyPlaces, ModifiersAreToldApartByTheirPlace) {
    struct Case {
        vk::Code vk;
        quint32 scan;
        vk::Code sided;
    };
    // Control and Alt on the right differ by the 0xE0 prefix, but the right Shift has a plain code
    // of its own, 0x36, so testing the prefix alone would miss it. Keys without sides come back
    // unchanged, even the keypad's Enter with its prefixed 0xE01C.
    const Case cases[] = {
        {vk::Shift, 0x2A, vk::LShift},     {vk::Shift, 0x36, vk::RShift},
        {vk::Control, 0x1D, vk::LControl}, {vk::Control, 0xE01D, vk::RControl},
        {vk::Menu, 0x38, vk::LMenu},       {vk::Menu, 0xE038, vk::RMenu},
        {vk::Return, 0xE01C, vk::Return},  {vk::Letter('A'), 0x1E, vk::Letter('A')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::SidedVirtualKey(c.vk, c.scan), c.sided) << c.vk << " " << c.scan;
}

} // namespace
} // namespace kroui::test
