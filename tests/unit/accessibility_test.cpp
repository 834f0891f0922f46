// SPDX-License-Identifier: MIT
// What a screen reader learns through the toolkit's accessibility interfaces: every control the
// player can operate has a name and a role, lamps tell their state, assignment buttons their key.
#include "api/host_text.h"
#include "input/key_labels.h"
#include "mainwindow/main_form.h"
#include "mainwindow/status_items.h"
#include "platform/virtual_keys.h"
#include "settingsdialog/env_config_form.h"
#include "settingsdialog/hotkey_button.h"
#include "settingsdialog/ss_config_form.h"
#include "unit/env_config_form_fixture.h"
#include "unit/support/host_recorder.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace kroui {
namespace {

// Checks what Qt's accessibility interfaces report for the main window and the settings dialog,
// asking the interfaces rather than the widgets. Interactive, Hidden and Named judge single nodes;
// Walk applies them from a window's root downwards and gathers what lacks a name, and
// ExpectAllNamed turns the result into test failures. The other tests compare the role, name,
// value or description of chosen controls with exact texts. Walks need the window shown first,
// because an invisible root ends them at once, and values the settings dialog should start with go
// into the store before Open().
bool Interactive(const QAccessibleInterface& node) {
    switch (node.role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ButtonMenu:
    case QAccessible::Graphic:
        return true;
    default:
        return node.state().focusable;
    }
}

// Identifies a node in a failure message by its role in hexadecimal, its object name and its
// class. A node without an object leaves the last two empty.
QString Describe(const QAccessibleInterface& node) {
    const QObject* object = node.object();
    return QStringLiteral("role 0x%1 object \"%2\" (%3)")
        .arg(int(node.role()), 0, 16)
        .arg(object ? object->objectName() : QString())
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QString());
}

bool Hidden(const QAccessibleInterface& node) {
    // Items of a closed menu read as invisible with their menu; the item's own flag counts.
    if (auto* action = qobject_cast<QAction*>(node.object()))
        return !action->isVisible();
    // The exception lets the walk enter a closed menu, which is itself invisible, and go on to its
    // actions.
    return node.state().invisible && node.role() != QAccessible::PopupMenu;
}

// What a screen reader announces a control by. On AT-SPI a drop-down list's name is its
// current entry; an empty list is known by its description or its label.
bool Named(const QAccessibleInterface& node) {
    // Trimmed first, so a name made only of blanks counts as no name.
    if (!node.text(QAccessible::Name).trimmed().isEmpty())
        return true;
    // The fallback is for drop-down lists alone: a button that has a description but no name still
    // counts as unnamed.
    if (node.role() != QAccessible::ComboBox)
        return false;
    return !node.text(QAccessible::Description).isEmpty() ||
           !node.relations(QAccessible::Label).isEmpty();
}

// One character at or above U+3000, where kana and the common kanji lie, is enough. ドライブ1 passes
// in spite of its digit, while x2 and an empty text do not.
bool Japanese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
}

// The scroll arrows of a crowded tab bar are named by the toolkit's translation.
bool ToolkitPiece(const QObject* object) {
    return object != nullptr && qobject_cast<const QTabBar*>(object->parent()) != nullptr;
}

// Walks the accessible tree under `root` as a screen reader would: hidden controls are skipped,
// closed menus are not (their items are what the menu bar offers).
struct Walk {
    QStringList unnamed;
    QStringList notJapanese;
    // Counted so that a walk that reached nothing cannot pass for one in which everything had a
    // name.
    int interactive = 0;

    // Goes depth first, and a hidden node cuts off everything below it. The limit of 40 levels
    // bounds the recursion should the tree lead back into itself.
    void Visit(QAccessibleInterface* node, int depth = 0) {
        if (node == nullptr || depth > 40 || Hidden(*node))
            return;
        if (Interactive(*node)) {
            ++interactive;
            if (!Named(*node))
                unnamed << Describe(*node);
        }
        // Names this library gives (not the controls' own texts) are Japanese.
        if (auto* widget = qobject_cast<QWidget*>(node->object());
            widget != nullptr && !ToolkitPiece(widget)) {
            // accessibleName() holds only a name that was set on purpose, whereas the interface's
            // name can fall back on the control's own text. A button with the caption CAPS is
            // therefore not listed, but one given CAPS as its accessible name would be.
            const QString given = widget->accessibleName();
            if (!given.isEmpty() && !Japanese(given))
                notJapanese << given;
        }
        // Children are visited whether or not the node itself is interactive, since controls sit
        // inside plain containers.
        for (int i = 0; i < node->childCount(); ++i)
            Visit(node->child(i), depth + 1);
    }
};

// A window without an accessible interface leaves the count at 0, which ExpectAllNamed reports as
// a failure.
Walk WalkOver(QWidget* window) {
    Walk walk;
    walk.Visit(QAccessible::queryAccessibleInterface(window));
    return walk;
}

QAccessibleInterface* Of(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// A menu item is reached through the menu that shows it, as a screen reader reaches it.
QAccessibleInterface* ItemOf(QMenu* menu, QAction* action) {
    QAccessibleInterface* list = Of(menu);
    // An action the menu does not show, or a menu without an interface, ends in null, so callers
    // check the result before using it.
    for (int i = 0; list != nullptr && i < list->childCount(); ++i)
        if (list->child(i)->object() == action)
            return list->child(i);
    return nullptr;
}

// The text in where names the window or page, which the lists of nodes alone would not tell.
void ExpectAllNamed(const Walk& walk, const QString& where) {
    EXPECT_GT(walk.interactive, 0) << where.toStdString();
    EXPECT_TRUE(walk.unnamed.isEmpty())
        << where.toStdString() << ": no name for\n  " << walk.unnamed.join(u"\n  ").toStdString();
    EXPECT_TRUE(walk.notJapanese.isEmpty())
        << where.toStdString() << ": " << walk.notJapanese.join(u", ").toStdString();
}

// ---- main window ------------------------------------------------------------------------

using MainWindowAccessibility = test::HostRecorder;

TEST_F(MainWindowAccessibility, EveryControlHasANameAndMenusReachTheirItems) {
    // Needed before the walk: the form reads as invisible until it is shown, and Hidden would then
    // stop at the root.
    Form().ShowForm();
    const Walk walk = WalkOver(&Form());
    ExpectAllNamed(walk, QStringLiteral("main window"));
    // Menu bar items, every item of every menu and the drive and status pieces.
    EXPECT_GE(walk.interactive, 40);
}

TEST_F(MainWindowAccessibility, MenuItemsShowTheirCheckMarks) {
    QAccessibleInterface* x2 = ItemOf(Form().GSpeedMenuItem, Form().GSpeedX2MenuItem);
    QAccessibleInterface* x1 = ItemOf(Form().GSpeedMenuItem, Form().GSpeedX1MenuItem);
    ASSERT_NE(x2, nullptr);
    ASSERT_NE(x1, nullptr);
    EXPECT_EQ(x2->role(), QAccessible::MenuItem);
    EXPECT_EQ(x2->text(QAccessible::Name), QStringLiteral("x2"));
    // Both items are checked after each call, because setting one mark must also clear the other.
    // The interfaces fetched above are reused, so they have to report the current state and not
    // the one at the time of the query.
    Form().CheckMenuMark(KROLIB_UI_MENU_GAMESPEED, KROLIB_UI_GAMESPEED_X2);
    EXPECT_TRUE(x2->state().checked);
    EXPECT_FALSE(x1->state().checked);
    Form().CheckMenuMark(KROLIB_UI_MENU_GAMESPEED, KROLIB_UI_GAMESPEED_X1);
    EXPECT_FALSE(x2->state().checked);
    EXPECT_TRUE(x1->state().checked);
}

TEST_F(MainWindowAccessibility, DrivePiecesAreNamedAfterTheirCaption) {
    struct Case {
        int drive;
        const char* caption; // null: as built
        QString list, lamp;
    };
    // The order matters: the second row reads drive 2 as built, and the third then gives it a new
    // caption. The caption replaces the whole front part, so ドライブ2 ディスク becomes ドライブB ディスク.
    const Case cases[] = {
        {0, nullptr, QStringLiteral("ドライブ1 ディスク"),
         QStringLiteral("ドライブ1 アクセスランプ")},
        {1, nullptr, QStringLiteral("ドライブ2 ディスク"),
         QStringLiteral("ドライブ2 アクセスランプ")},
        {1, "ドライブB", QStringLiteral("ドライブB ディスク"),
         QStringLiteral("ドライブB アクセスランプ")},
    };
    for (const Case& c : cases) {
        if (c.caption)
            Form().SetDriveLabel(c.drive, c.caption);
        QComboBox* list = c.drive == 0 ? Form().Drive1List : Form().Drive2List;
        LampView* lamp = c.drive == 0 ? Form().Drive1Status : Form().Drive2Status;
        EXPECT_EQ(Of(list)->role(), QAccessible::ComboBox);
        EXPECT_EQ(Of(list)->text(QAccessible::Description), c.list);
        EXPECT_EQ(Of(lamp)->text(QAccessible::Name), c.lamp);
    }
}

TEST_F(MainWindowAccessibility, LampsTellTheirStateAsTheirValue) {
    struct Case {
        // A pointer to a member, so the table names a lamp without needing the form;
        // Form().*c.lamp finds the widget when the row runs.
        LampView* MainForm::*lamp;
        std::function<void(MainForm&, int)> set;
        int value;
        QString words;
    };
    const auto drive1 = [](MainForm& f, int v) { f.SetDriveStatus(0, v); };
    const auto kana = [](MainForm& f, int v) { f.SetStatus(KROLIB_UI_STATUS_KANA, v); };
    // A drive's lamp has three states and the kana lamp two. The rows run in order on one form,
    // and the kana lamp is lit and then put out, so the return to dark is tested too.
    const Case cases[] = {
        {&MainForm::Drive1Status, drive1, 0, QStringLiteral("消灯")},
        {&MainForm::Drive1Status, drive1, 1, QStringLiteral("読み込み中")},
        {&MainForm::Drive1Status, drive1, 2, QStringLiteral("書き込み中")},
        {&MainForm::KanaStatus, kana, 1, QStringLiteral("点灯")},
        {&MainForm::KanaStatus, kana, 0, QStringLiteral("消灯")},
    };
    for (const Case& c : cases) {
        c.set(Form(), c.value);
        QAccessibleInterface* lamp = Of(Form().*c.lamp);
        ASSERT_NE(lamp, nullptr);
        EXPECT_EQ(lamp->role(), QAccessible::Graphic);
        // The words are offered both as the value and as the description, while the value
        // interface gives the bare number: a drive being read has 読み込み中 in the first two and 1 in
        // the last.
        EXPECT_EQ(lamp->text(QAccessible::Value), c.words);
        EXPECT_EQ(lamp->text(QAccessible::Description), c.words);
        ASSERT_NE(lamp->valueInterface(), nullptr);
        EXPECT_EQ(lamp->valueInterface()->currentValue().toInt(), c.value);
    }
    EXPECT_EQ(Of(Form().KanaStatus)->text(QAccessible::Name), QStringLiteral("カナ ランプ"));
    EXPECT_EQ(Of(Form().Drive1Status)->valueInterface()->maximumValue().toInt(), 2);
}

TEST_F(MainWindowAccessibility, IndicatorCaptionsAreButtonsThatPress) {
    Attach({0, 2});
    QAccessibleInterface* caps = Of(Form().CapsLabel);
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(caps->role(), QAccessible::Button);
    EXPECT_EQ(caps->text(QAccessible::Name), QStringLiteral("CAPS"));
    ASSERT_NE(caps->actionInterface(), nullptr);
    // Presses the caption the way assistive software does, without a mouse event. The comparison
    // below allows exactly one event, the status click for CAPS.
    caps->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Events(), (std::vector<test::Event>{test::StatusClick(KROLIB_UI_STATUS_CAPS)}));
    EXPECT_EQ(Of(Form().CapsStatus)->text(QAccessible::Value), QStringLiteral("点灯"));
}

// ---- settings dialog --------------------------------------------------------------------

class SettingsAccessibility : public test::DialogTest {
protected:
    // The base class is set up first. The store then gets two pads with six buttons each and
    // entries for the screen mode and MIDI device lists, so the pad pages and these lists have
    // contents to be named. The nullptr closing each array marks the end of its list.
    void SetUp() override {
        DialogTest::SetUp();
        test::Settle(Store());
        Store().JoypadNum(2);
        Store().JoypadButtons(6);
        const char* const modes[] = {"640x480", "800x600", nullptr};
        const char* const devices[] = {"MIDI 1", nullptr};
        Store().FullScreenModeList(HostStringList(modes));
        Store().SoundSourceMidiDeviceNameList(HostStringList(devices));
    }
};

TEST_F(SettingsAccessibility, EveryControlOfEveryPageHasAName) {
    EnvConfigForm& form = Open();
    form.show();
    // Waits until the dialog is really on screen, since controls that are not visible would be
    // skipped and their missing names overlooked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (int page = 0; page < form.Tab->count(); ++page) {
        // Only the current page's controls are visible, so each page has to be brought to the
        // front before its walk.
        form.Tab->setCurrentIndex(page);
        // The joypad page has a further row of tabs, one for each pad, and is walked once for each
        // of them. Elsewhere a single pass is enough.
        const int pads = form.Tab->currentWidget() == form.JoypadPage ? form.JoypadTab->count() : 1;
        for (int pad = 0; pad < pads; ++pad) {
            form.JoypadTab->setCurrentIndex(pad);
            ExpectAllNamed(WalkOver(&form), form.Tab->tabText(page) + QString::number(pad + 1));
        }
    }
    // Walked from its own root, and shown first for the same reason as the dialog.
    form.ScreenCaptureOptCfg->show();
    ExpectAllNamed(WalkOver(form.ScreenCaptureOptCfg), QStringLiteral("still image options"));
}

TEST_F(SettingsAccessibility, AssignmentButtonsSayTheirKeyAndAssignment) {
    Store().Tenkey(7, vk::Letter('A'));
    Store().Tenkey(0, vk::NumpadDigit(0));
    // Gives the first button of the first pad a key, here Home. The test sets nothing for the
    // second pad, so buttons 13 and 19 show what is there without an assignment from the test.
    Store().JoypadAssignType(0, 0, 0);
    Store().JoypadAssignOption1(0, 0, vk::Home);
    EnvConfigForm& form = Open();
    struct Case {
        QAbstractButton* button;
        QString name;
    };
    // The pad buttons are numbered pad after pad, ten to a pad: four directions, then six buttons.
    // Index 13 is 10 + 3, the second pad's right, and 19 is 10 + 9, its button 6.
    const Case before[] = {
        {form.TenkeyAssignButtons[7], QStringLiteral("テンキー 7: A")},
        {form.TenkeyAssignButtons[0], QStringLiteral("テンキー 0: テンキー 0")},
        {form.JoypadAssignButtons[0], QStringLiteral("ゲームパッド1 上: Home")},
        {form.JoypadAssignButtons[13], QStringLiteral("ゲームパッド2 右: X+")},
        {form.JoypadAssignButtons[19], QStringLiteral("ゲームパッド2 ボタン6: ボタン6")},
    };
    for (const Case& c : before) {
        EXPECT_EQ(Of(c.button)->role(), QAccessible::Button);
        EXPECT_EQ(Of(c.button)->text(QAccessible::Name), c.name);
    }
    // A new assignment and a reset are heard at once.
    form.TenkeyAssignButtons[7]->KeyCode(vk::Signed(vk::Up));
    EXPECT_EQ(Of(form.TenkeyAssignButtons[7])->text(QAccessible::Name),
              QStringLiteral("テンキー 7: ↑"));
    // The reset gives the button the keypad's own 7, not the A that the store held when the dialog
    // opened.
    form.ResetTenkeyButton->click();
    EXPECT_EQ(Of(form.TenkeyAssignButtons[7])->text(QAccessible::Name),
              QStringLiteral("テンキー 7: テンキー 7"));
}

TEST_F(SettingsAccessibility, HotkeyBoxIsNamedByItsCaptionAndHoldsTheKey) {
    // The key and its modifiers go into the store as one packed number, and the box must show the
    // text HotkeyText makes of the same pair.
    Store().ScreenCaptureKeyCode(PackHotkey({vk::F12, hotkey::Ctrl}));
    EnvConfigForm& form = Open();
    QAccessibleInterface* box = Of(form.ScreenCaptureHotkey);
    EXPECT_EQ(box->role(), QAccessible::EditableText);
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("キャプチャボタン"));
    EXPECT_EQ(box->text(QAccessible::Value), HotkeyText({vk::F12, hotkey::Ctrl}));
    // Replaces the whole hotkey: the expected text has no modifiers, so the Ctrl of the earlier
    // key must not linger. The same interface is read again and has to give the new text.
    form.ScreenCaptureHotkey->PressPrintScreenKey();
    EXPECT_EQ(box->text(QAccessible::Value), HotkeyText({vk::Snapshot, 0}));
}

TEST_F(SettingsAccessibility, ControlsWithoutTextTakeTheirNamesFromAround) {
    EnvConfigForm& form = Open();
    struct Case {
        QWidget* control;
        QString name;
    };
    // The indices count from 0 and the spoken numbers from 1, so [0][2] is switch 3 of the first
    // bank and [1][7] switch 8 of the second.
    const Case cases[] = {
        {form.DipCheckBox[0][2], QStringLiteral("ディップスイッチ１ スイッチ3")},
        {form.DipCheckBox[1][7], QStringLiteral("ディップスイッチ２ スイッチ8")},
        {form.ScreenCapturePathTextBox, QStringLiteral("保存先")},
        {form.ScreenCaptureOptCfg->PngCmpLvTrackBar, QStringLiteral("圧縮レベル")},
        {form.ScreenCaptureOptCfg->JpegQuoTrackBar, QStringLiteral("画像品質")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Of(c.control)->text(QAccessible::Name), c.name)
            << c.control->objectName().toStdString();
    // A list's name is its entry; what it is for is its description.
    const Case lists[] = {
        {form.GraphicsFullscreenModeComboBox, QStringLiteral("フルスクリーン時の画面モード")},
        {form.SoundSourceMidiDeviceComboBox, QStringLiteral("MIDI音源のデバイス")},
    };
    for (const Case& c : lists)
        EXPECT_EQ(Of(c.control)->text(QAccessible::Description), c.name)
            << c.control->objectName().toStdString();
}

TEST(SpokenLabel, KeypadUnderlineIsSaid) {
    // The ampersand marks an underlined character, which cannot be heard, so the word テンキー takes
    // its place: &7 is spoken as テンキー 7, while a plain 7 stays 7. A lone ampersand has no
    // character to underline and is left as it is.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("&7"), QStringLiteral("テンキー 7")},
        {QStringLiteral("&/"), QStringLiteral("テンキー /")},
        {QStringLiteral("7"), QStringLiteral("7")},
        {QStringLiteral("Home"), QStringLiteral("Home")},
        {QStringLiteral("&"), QStringLiteral("&")},
    };
    for (const auto& [label, spoken] : cases)
        EXPECT_EQ(SpokenLabel(label), spoken) << label.toStdString();
}

} // namespace
} // namespace kroui
