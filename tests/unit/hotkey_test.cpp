// SPDX-License-Identifier: MIT
// The hotkey capture box: packing, text rules, and key handling driven by Qt key events.
#include "settingsdialog/hotkey_button.h"
#include "tests/unit/input_support.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace kroui {
namespace {

using namespace hotkey;

// Tests the hotkey value from its bits to the widget that captures it. The low byte holds the key
// code, and above it 0x100 is Shift, 0x200 Ctrl and 0x400 Alt. The first tests call the pack,
// unpack and naming functions directly; the HotkeyButtonTest ones send Qt events to a focused box
// and compare its text and its Hotkey() value. QtName supplies the toolkit's own name of a key, so
// that expectations follow the platform and language instead of fixed strings.
QString QtName(int key) {
    return QKeySequence(key).toString(QKeySequence::NativeText);
}

TEST(HotkeyPacking, UnpackThenPack) {
    struct Case {
        std::uint32_t value;
        HotkeyCombination combination;
        std::uint32_t packed;
    };
    // The value and its repacked form differ wherever bits outside 0x07FF were set: 0x12353 &
    // 0x07FF is 0x0353, which is key 0x53 with Ctrl and Shift. With no such bits the round trip
    // gives the value back.
    const Case cases[] = {
        {0x0000, {0, 0}, 0x0000},
        {0x002C, {0x2C, 0}, 0x002C},
        {0x0353, {0x53, Ctrl | Shift}, 0x0353},
        {0x12353, {0x53, Ctrl | Shift}, 0x0353}, // bits 16 and up dropped
        {0x2353, {0x53, Ctrl | Shift}, 0x0353},  // flag 0x20 dropped
        {0x0441, {0x41, Alt}, 0x0441},
        {0x0800, {0, 0}, 0x0000},
        {0xFFFFFFFF, {0xFF, Shift | Ctrl | Alt}, 0x07FF},
    };
    for (const Case& c : cases) {
        const HotkeyCombination got = UnpackHotkey(c.value);
        EXPECT_EQ(got.key, c.combination.key) << std::hex << c.value;
        EXPECT_EQ(got.modifiers, c.combination.modifiers) << std::hex << c.value;
        EXPECT_EQ(PackHotkey(got), c.packed) << std::hex << c.value;
    }
}

TEST(HotkeyText, Rules) {
    struct Case {
        HotkeyCombination combination;
        QString text;
    };
    // The names come in the fixed order Ctrl, Shift, Alt, whatever order the flags are written in,
    // and each is followed by " + ". Modifiers without a key therefore end in an open "Ctrl + ",
    // and the word for none appears when both parts are zero.
    const Case cases[] = {
        {{0, 0}, QStringLiteral("なし")},
        {{0x53, Ctrl | Shift}, QStringLiteral("Ctrl + Shift + S")},
        {{0x53, Shift | Ctrl | Alt}, QStringLiteral("Ctrl + Shift + Alt + S")},
        {{0x41, Alt}, QStringLiteral("Alt + A")},
        {{0x41, Shift | Alt}, QStringLiteral("Shift + Alt + A")},
        {{0, Ctrl}, QStringLiteral("Ctrl + ")},
        {{0, Ctrl | Alt}, QStringLiteral("Ctrl + Alt + ")},
        {{0, Shift}, QStringLiteral("Shift + ")},
        {{0x6E, Shift}, QStringLiteral("Shift + Num Del")},
        {{0x2C, 0}, QtName(Qt::Key_Print)},
        {{0x70, Ctrl}, QStringLiteral("Ctrl + ") + QtName(Qt::Key_F1)},
        {{0x25, 0}, QtName(Qt::Key_Left)},
        {{0x11, 0}, QtName(Qt::Key_Control)}, // written values are shown as they are
    };
    for (const Case& c : cases)
        EXPECT_EQ(HotkeyText(c.combination), c.text)
            << std::hex << c.combination.key << " " << c.combination.modifiers;
}

TEST(HotkeyKeyName, EveryTableRow) {
    // Rows must stand in the same order as the keys table, because they are compared by index.
    // Names are not unique: 0xDC and 0xE2 both give a backslash, so a name cannot be turned back
    // into one code.
    const std::pair<std::uint32_t, const char*> rows[] = {
        {0x30, "0"},           {0x31, "1"},       {0x32, "2"},         {0x33, "3"},
        {0x34, "4"},           {0x35, "5"},       {0x36, "6"},         {0x37, "7"},
        {0x38, "8"},           {0x39, "9"},       {0xBD, "-"},         {0xDE, "^"},
        {0xDC, "\\"},          {0xC0, "@"},       {0xDB, "["},         {0xBB, ";"},
        {0xBA, ":"},           {0xDD, "]"},       {0xBC, ","},         {0xBE, "."},
        {0xBF, "/"},           {0xE2, "\\"},      {0x1D, "無変換"},    {0x1C, "変換"},
        {0x91, "Scroll Lock"}, {0x21, "Page Up"}, {0x22, "Page Down"}, {0x90, "Num Lock"},
        {0x60, "Num 0"},       {0x61, "Num 1"},   {0x62, "Num 2"},     {0x63, "Num 3"},
        {0x64, "Num 4"},       {0x65, "Num 5"},   {0x66, "Num 6"},     {0x67, "Num 7"},
        {0x68, "Num 8"},       {0x69, "Num 9"},   {0x6F, "Num /"},     {0x6A, "Num *"},
        {0x6D, "Num -"},       {0x6B, "Num +"},   {0x6E, "Num Del"},
    };
    // Fatal on purpose: the loop indexes rows by the size of keys and would run past the end if
    // the table had grown. A key added to the table needs a row here too.
    ASSERT_EQ(std::size(rows), keys.size());
    for (std::size_t row = 0; row < keys.size(); ++row) {
        EXPECT_EQ(static_cast<std::uint32_t>(keys[row].code), rows[row].first) << row;
        EXPECT_EQ(HotkeyKeyName(rows[row].first), QString::fromUtf8(rows[row].second)) << row;
    }
}

TEST(HotkeyKeyName, OtherKeysByTheirToolkitNames) {
    const std::pair<std::uint32_t, int> cases[] = {
        {0x41, Qt::Key_A},     {0x5A, Qt::Key_Z},     {0x70, Qt::Key_F1},
        {0x7B, Qt::Key_F12},   {0x87, Qt::Key_F24},   {0x2C, Qt::Key_Print},
        {0x26, Qt::Key_Up},    {0x24, Qt::Key_Home},  {0x0D, Qt::Key_Return},
        {0x20, Qt::Key_Space}, {0x13, Qt::Key_Pause}, {0x2D, Qt::Key_Insert},
    };
    for (const auto& [code, key] : cases) {
        EXPECT_EQ(HotkeyKeyName(code), QtName(key)) << std::hex << code;
        // Two empty names would compare equal above, so emptiness is tested on its own.
        EXPECT_FALSE(HotkeyKeyName(code).isEmpty()) << std::hex << code;
    }
    // A code the toolkit has no name for still shows something.
    EXPECT_FALSE(HotkeyKeyName(0xFF).isEmpty());
}

// The box in a shown, active window, with a second control to take the focus.
class HotkeyButtonTest : public ::testing::Test {
protected:
    // Qt gives keyboard focus only to a widget in the active window, and activation may arrive
    // later through the event loop, hence the wait. The assertions are fatal, and googletest skips
    // the test body when SetUp fails that way.
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        box = new HotkeyButton(&window);
        other = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        ASSERT_TRUE(box->hasFocus());
    }

    QWidget window;
    // Owned by window as its child, like other; neither is deleted here.
    HotkeyButton* box = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(HotkeyButtonTest, StartsEmpty) {
    EXPECT_EQ(box->text(), QStringLiteral("なし"));
    EXPECT_EQ(box->Hotkey(), 0u);
}

// While the modifier is held, the box shows it as an unfinished combination; the release takes it
// away because no key was added.
TEST_F(HotkeyButtonTest, ModifierAloneIsNeverAHotkey) {
    QTest::keyPress(box, Qt::Key_Control);
    EXPECT_EQ(box->text(), QStringLiteral("Ctrl + "));
    QTest::keyRelease(box, Qt::Key_Control);
    EXPECT_EQ(box->text(), QStringLiteral("なし"));
    EXPECT_EQ(box->Hotkey(), 0u);
}

// The Shift press carries no modifier flag in its own event, yet the text already shows Shift, so
// the box must take it from the key itself. Once S has completed the combination, releasing the
// three keys leaves it in place.
TEST_F(HotkeyButtonTest, ShiftThenCtrlThenS) {
    QTest::keyPress(box, Qt::Key_Shift);
    EXPECT_EQ(box->text(), QStringLiteral("Shift + "));
    QTest::keyPress(box, Qt::Key_Control, Qt::ShiftModifier);
    EXPECT_EQ(box->text(), QStringLiteral("Ctrl + Shift + "));
    QTest::keyPress(box, Qt::Key_S, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyRelease(box, Qt::Key_S, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyRelease(box, Qt::Key_Control, Qt::ShiftModifier);
    QTest::keyRelease(box, Qt::Key_Shift);
    EXPECT_EQ(box->text(), QStringLiteral("Ctrl + Shift + S"));
    EXPECT_EQ(box->Hotkey(), 0x0353u);
}

// The Alt press discards the finished Ctrl + S (0x0200 | 0x53) instead of adding to it. Its
// release then leaves nothing; the earlier combination does not come back.
TEST_F(HotkeyButtonTest, ModifierAfterACompleteCombinationStartsAnew) {
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(box->Hotkey(), 0x0253u);
    QTest::keyPress(box, Qt::Key_Alt);
    EXPECT_EQ(box->text(), QStringLiteral("Alt + "));
    QTest::keyRelease(box, Qt::Key_Alt);
    EXPECT_EQ(box->Hotkey(), 0u);
}

TEST_F(HotkeyButtonTest, ClearingKeysWithAndWithoutModifiers) {
    const Qt::KeyboardModifiers modifierSets[] = {
        Qt::NoModifier,
        Qt::ShiftModifier,
        Qt::ControlModifier,
        Qt::AltModifier,
        Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier,
    };
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Escape, Qt::Key_Delete}) {
        for (Qt::KeyboardModifiers modifiers : modifierSets) {
            // Start from a full combination each time, so that zero afterwards proves the key
            // cleared it and was not captured itself.
            box->Hotkey(0x0353);
            QTest::keyClick(box, key, modifiers);
            EXPECT_EQ(box->Hotkey(), 0u) << key << " " << modifiers.toInt();
            EXPECT_EQ(box->text(), QStringLiteral("なし")) << key << " " << modifiers.toInt();
        }
    }
    EXPECT_TRUE(window.isVisible()); // Escape closed nothing
}

// Each key replaces the one before, so "abc" leaves C. The digit is named after its key code 0x31,
// not after the character that Shift would type.
TEST_F(HotkeyButtonTest, TypingNeverInsertsText) {
    QTest::keyClicks(box, QStringLiteral("abc"));
    EXPECT_EQ(box->text(), QStringLiteral("C"));
    QTest::keyClick(box, Qt::Key_1, Qt::ShiftModifier); // "!" on the keyboard
    EXPECT_EQ(box->text(), QStringLiteral("Shift + 1"));
}

TEST_F(HotkeyButtonTest, NoClipboardOrUndoKeys) {
    // Gives a paste something to insert, which the check for this text would then notice.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    for (const QKeySequence::StandardKey standard :
         {QKeySequence::Paste, QKeySequence::Undo, QKeySequence::SelectAll, QKeySequence::Cut}) {
        // The first binding the platform has for the action, so the test does not assume
        // particular keys.
        const QKeyCombination combination = QKeySequence(standard)[0];
        QTest::keyClick(box, combination.key(), combination.keyboardModifiers());
        EXPECT_FALSE(box->text().contains(QStringLiteral("pasted")));
        // The Ctrl bit shows that the box took the shortcut as a combination of its own.
        EXPECT_EQ(box->Hotkey() & 0x200u, 0x200u)
            << QKeySequence(standard).toString().toStdString();
    }
    EXPECT_EQ(box->text(), QStringLiteral("Ctrl + X"));
    // Every combination is the box's: a window shortcut does not take it.
    bool triggered = false;
    // A window shortcut normally fires while a child has the focus. It stays silent only if the
    // box claims the key first.
    QAction action(&window);
    action.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    window.addAction(&action);
    QObject::connect(&action, &QAction::triggered, [&triggered] { triggered = true; });
    QTest::keyClick(box, Qt::Key_K, Qt::ControlModifier);
    EXPECT_FALSE(triggered);
    EXPECT_EQ(box->text(), QStringLiteral("Ctrl + K"));
}

TEST_F(HotkeyButtonTest, NoContextMenu) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(box, &event);
    // Lets a menu that opens through the event loop appear before the check.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Two barriers are tested: the box reports input methods as disabled, and text committed to it
// regardless is dropped.
TEST_F(HotkeyButtonTest, NoInputMethodComposition) {
    // What the input method asks before it composes into a widget.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(box, &query);
    EXPECT_FALSE(query.value(Qt::ImEnabled).toBool());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("あ"));
    QApplication::sendEvent(box, &commit);
    EXPECT_EQ(box->text(), QStringLiteral("なし"));
}

// Tab and Shift + Tab stay with focus navigation. They are not captured, and the stored
// combination survives the move.
TEST_F(HotkeyButtonTest, TabMovesTheFocus) {
    box->Hotkey(0x0353);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(box->Hotkey(), 0x0353u);
    QTest::keyClick(other, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(box->hasFocus());
}

// With the focus elsewhere, the release of Shift would no longer reach the box, so the unfinished
// 0x0100 must go when the focus does.
TEST_F(HotkeyButtonTest, LoneModifierDroppedWhenTheFocusMovesOn) {
    QTest::keyPress(box, Qt::Key_Shift);
    ASSERT_EQ(box->Hotkey(), 0x0100u);
    other->setFocus();
    EXPECT_EQ(box->Hotkey(), 0u);
    EXPECT_EQ(box->text(), QStringLiteral("なし"));
}

// An ordinary Print key event is ignored; PressPrintScreenKey is the way in. It stores plain 0x2C
// although Shift is down, not 0x012C, and counts as complete, so releasing Shift later does not
// clear it.
TEST_F(HotkeyButtonTest, PrintScreenOnlyByRelay) {
    QTest::keyClick(box, Qt::Key_Print);
    EXPECT_EQ(box->Hotkey(), 0u);
    // Held modifiers are not part of the relayed key.
    QTest::keyPress(box, Qt::Key_Shift);
    box->PressPrintScreenKey();
    EXPECT_EQ(box->Hotkey(), 0x2Cu);
    EXPECT_EQ(box->text(), QtName(Qt::Key_Print));
    QTest::keyRelease(box, Qt::Key_Shift);
    EXPECT_EQ(box->Hotkey(), 0x2Cu);
}

// Left with Ctrl gives 0x0200 | 0x25 and does not move the focus. The keypad flag decides between
// two codes for the same digit: 5 becomes 0x65 here, where the main row's 5 is 0x35.
TEST_F(HotkeyButtonTest, ArrowsAndKeypadKeysAreCaptured) {
    QTest::keyClick(box, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(box->Hotkey(), 0x0225u);
    EXPECT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(box->Hotkey(), 0x65u);
    EXPECT_EQ(box->text(), QStringLiteral("Num 5"));
}

// The setter accepts what key presses cannot leave behind, such as 0x0600, two modifiers without a
// key. Unused high bits are dropped, so reading 0x12353 back gives 0x0353.
TEST_F(HotkeyButtonTest, SetterShowsValuesAsGiven) {
    const std::pair<std::uint32_t, QString> cases[] = {
        {0, QStringLiteral("なし")},
        {0x2C, QtName(Qt::Key_Print)},
        {0x12353, QStringLiteral("Ctrl + Shift + S")},
        {0x0600, QStringLiteral("Ctrl + Alt + ")},
    };
    for (const auto& [value, text] : cases) {
        box->Hotkey(value);
        EXPECT_EQ(box->text(), text) << std::hex << value;
    }
    box->Hotkey(0x12353);
    EXPECT_EQ(box->Hotkey(), 0x0353u);
    box->ResetHotkey();
    EXPECT_EQ(box->Hotkey(), 0u);
    EXPECT_EQ(box->text(), QStringLiteral("なし"));
}

} // namespace
} // namespace kroui
