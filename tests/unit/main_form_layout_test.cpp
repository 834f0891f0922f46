// SPDX-License-Identifier: MIT
// The constructed main window: its tree, texts, order, states and sizes.
#include "mainwindow/main_form.h"
#include "mainwindow/status_items.h"
#include "unit/support/host_recorder.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace kroui::test {
namespace {

using MainFormLayout = HostRecorder;

// Leaves separators out, so positions in the result can differ from positions in the action list:
// the top menu's eight actions give seven texts.
QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

TEST_F(MainFormLayout, MenuTreeReadsInOrder) {
    MainForm& form = Form();
    // actions() also returns hidden entries, so the mouse command is counted here although it
    // starts out invisible.
    const QList<QAction*> top = form.MainMenu->actions();
    ASSERT_EQ(top.size(), 8); // seven items and the separator that right-aligns the last three
    // Index 4 follows the two mode and settings menus and the two quick-slot menus; the mouse,
    // pause and quit entries come after it.
    EXPECT_TRUE(top[4]->isSeparator());
    EXPECT_EQ(Texts(top), (QStringList{"画面モード", "設定", "クイックセーブ", "クイックロード",
                                       "マウス", "一時停止", "終了"}));

    struct Submenu {
        QMenu* menu;
        QStringList texts;
    };
    const Submenu submenus[] = {
        {form.DisplayModeMenuItem, {"フルスクリーン", "ウインドウ"}},
        {form.WindowMenuItem, {"標準", "拡大(1.25倍)", "拡大(1.6倍)"}},
        {form.ConfigMenuItem,
         {"画面描き換え頻度", "ゲームスピード", "環境設定", "セーブファイルマネージャ"}},
        {form.FrameMenuItem, {"自動", "低", "中", "高"}},
        {form.GSpeedMenuItem, {"x0.5", "x1", "x2", "x4"}},
        {form.ControlMenuItem, {"リセットする", "ゲーム終了"}},
    };
    // The object name in the message tells which submenu differs, since the loop has one
    // expectation for all of them.
    for (const Submenu& submenu : submenus)
        EXPECT_EQ(Texts(submenu.menu->actions()), submenu.texts)
            << submenu.menu->objectName().toStdString();
}

TEST_F(MainFormLayout, RightHandItemsSitAtTheRightEdge) {
    MainForm& form = Form();
    // The mouse entry starts hidden and would have no usable geometry; showing the form then lets
    // the menu bar place its entries.
    form.EnableMouseMenu(true);
    form.ShowForm();
    const QRect mouse = form.MainMenu->actionGeometry(form.MouseMenuItem);
    const QRect pause = form.MainMenu->actionGeometry(form.PauseMenuItem);
    const QRect quit = form.MainMenu->actionGeometry(form.ControlMenuItem->menuAction());
    const QRect quickLoad = form.MainMenu->actionGeometry(form.QuickLoadMenuItem->menuAction());
    EXPECT_LT(quickLoad.right(), mouse.left());
    EXPECT_LT(mouse.left(), pause.left());
    EXPECT_LT(pause.left(), quit.left());
    // The 20 pixels leave room for the style's margins while still proving that the group is
    // pushed to the edge.
    EXPECT_GT(quit.right(), form.MainMenu->width() - 20);
}

// The marks agree with what the host reads before it sets any: x1 window, automatic
// frequency, speed x1; nothing else is checked.
TEST_F(MainFormLayout, MarksAgreeWithTheReadingsAndCommandsHiddenAtStart) {
    MainForm& form = Form();
    const QAction* const marked[] = {form.WindowVGAMenuItem, form.FrameAutoMenuItem,
                                     form.GSpeedX1MenuItem};
    // The search covers every action below the form, so a checkable item added later with a wrong
    // initial mark fails here too. The count is 1 for the three marked items and 0 for the rest.
    for (const QAction* item : form.findChildren<QAction*>())
        EXPECT_EQ(item->isChecked(), std::ranges::count(marked, item) == 1)
            << item->objectName().toStdString();
    EXPECT_FALSE(form.IsFullScreen());
    EXPECT_EQ(form.WindowType(), KROLIB_UI_WINDOW_X1);
    EXPECT_EQ(form.FrameType(), KROLIB_UI_FRAME_AUTO);
    EXPECT_EQ(form.GameSpeedType(), KROLIB_UI_GAMESPEED_X1);
    EXPECT_FALSE(form.MouseMenuItem->isVisible());
    EXPECT_FALSE(form.MouseMenuItem->isEnabled());
    EXPECT_FALSE(form.SaveFileManagerMenuItem->isVisible());
    // A submenu is switched through its menuAction, the entry that stands for it in the parent
    // menu.
    EXPECT_FALSE(form.QuickSaveMenuItem->menuAction()->isEnabled());
    EXPECT_FALSE(form.QuickLoadMenuItem->menuAction()->isEnabled());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "KRO");
    EXPECT_EQ(form.objectName(), "MainForm");
    EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // The pointer is null as long as no settings dialog is open, which other code can use as the
    // test for it.
    EXPECT_EQ(form.SettingsDialog, nullptr);
}

TEST_F(MainFormLayout, QuickSlotsAreNumberedWithEmptyStamps) {
    MainForm& form = Form();
    for (QMenu* menu : {form.QuickSaveMenuItem, form.QuickLoadMenuItem}) {
        const QList<QAction*> slots = menu->actions();
        ASSERT_EQ(slots.size(), 10);
        // One-digit numbers are padded with a space so that they line up with 10. Qt menus draw
        // the part after the tab in a column of its own.
        EXPECT_EQ(slots[0]->text(), "データ 1\t[----/--/-- --:--:--]");
        EXPECT_EQ(slots[8]->text(), "データ 9\t[----/--/-- --:--:--]");
        EXPECT_EQ(slots[9]->text(), "データ10\t[----/--/-- --:--:--]");
    }
    for (int slot = 0; slot < 10; ++slot) {
        // An empty slot can be saved to but not loaded from.
        EXPECT_TRUE(form.QuickSaveItems[slot]->isEnabled());
        EXPECT_FALSE(form.QuickLoadItems[slot]->isEnabled());
    }
}

TEST_F(MainFormLayout, DriveBarItemsAndStates) {
    MainForm& form = Form();
    const QList<QWidget*> expected{form.Drive1Label,    form.Drive1Status, form.Drive1List,
                                   form.DriveSeparator, form.Drive2Label,  form.Drive2Status,
                                   form.Drive2List};
    QWidget* row = form.Drive1Label->parentWidget();
    // The order is read from the layout, not from coordinates, so the window need not be shown.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(row->layout()->itemAt(i)->widget(), expected[i]) << i;
    EXPECT_EQ(form.Drive1Label->text(), "ドライブ1");
    EXPECT_EQ(form.Drive2Label->text(), "ドライブ2");
    for (QComboBox* list : {form.Drive1List, form.Drive2List}) {
        EXPECT_EQ(list->count(), 0);
        EXPECT_FALSE(list->isEnabled());
        EXPECT_FALSE(list->isEditable());
        // An empty list has no current entry, hence -1, while the selection numbers checked below
        // start at 0.
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_EQ(list->maxVisibleItems(), 32);
        EXPECT_EQ(list->size(), QSize(180, 23));
    }
    EXPECT_EQ(form.Tool.Drive1Select, 0);
    EXPECT_EQ(form.Tool.Drive2Select, 0);
}

// Space between neighbours: left of `right` minus the end of `left`.
int Gap(const QWidget* left, const QWidget* right) {
    return right->x() - (left->x() + left->width());
}

TEST_F(MainFormLayout, DriveListsKeepTheirOuterMargins) {
    MainForm& form = Form();
    // Positions are meaningful only after the layout has run, which showing the form brings about.
    form.ShowForm();
    EXPECT_EQ(Gap(form.Drive1Status, form.Drive1List), 5);
    EXPECT_EQ(form.Drive1List->y(), 2);
    EXPECT_EQ(Gap(form.Drive1List, form.DriveSeparator), 3);
    EXPECT_EQ(form.DriveSeparator->y(), 1);
    EXPECT_EQ(Gap(form.Drive2Status, form.Drive2List), 5);
    EXPECT_EQ(form.Drive2List->y(), 2);
    // The row is as high as the list with its margins: 2 above, 23 for the list and 3 below make
    // 28.
    EXPECT_EQ(form.Drive1Label->parentWidget()->height(), 2 + 23 + 3);
    // Swapped, every item takes its margins along.
    form.SwapDrive();
    // Applies the changed order at once; otherwise the old positions could still be in place when
    // the gaps are read.
    form.Drive1Label->parentWidget()->layout()->activate();
    EXPECT_EQ(Gap(form.Drive2Status, form.Drive2List), 5);
    // Drive 1's list kept 3 before the separator, drive 2's list keeps 1: the margin belongs to
    // the list and not to the place in the row.
    EXPECT_EQ(Gap(form.Drive2List, form.DriveSeparator), 1);
    EXPECT_EQ(Gap(form.Drive1Status, form.Drive1List), 5);
}

TEST_F(MainFormLayout, KanaLampKeepsItsRightPadding) {
    MainForm& form = Form();
    form.ShowForm();
    QWidget* block = form.KanaStatus->parentWidget();
    // The lamp widget reaches the block's edge, so the padding has to lie inside the widget; that
    // is why the painted pixels are examined next.
    EXPECT_EQ(form.KanaStatus->x() + form.KanaStatus->width(), block->width());
    const QImage shot = block->grab().toImage();
    // The middle row of the lamp is sure to cross the bar, which fills only part of the height.
    const int row = form.KanaStatus->y() + form.KanaStatus->height() / 2;
    int lastBlack = -1;
    // Later matches overwrite earlier ones, which leaves the rightmost black column.
    for (int x = 0; x < shot.width(); ++x)
        if (shot.pixel(x, row) == 0xFF000000u)
            lastBlack = x;
    // The bar ends one transparent column and the 6 of padding before the block's edge.
    EXPECT_EQ(lastBlack, block->width() - 1 - 1 - 6);
}

TEST_F(MainFormLayout, IndicatorBlockAndBlackLamps) {
    MainForm& form = Form();
    EXPECT_EQ(form.PauseLabel->text(), "PAUSE");
    EXPECT_EQ(form.CapsLabel->text(), "CAPS");
    EXPECT_EQ(form.KanaLabel->text(), "カナ");
    EXPECT_TRUE(form.MiscStatus->text().isEmpty());
    for (const LampView* lamp : {form.Drive1Status, form.Drive2Status, form.PauseStatus,
                                 form.CapsStatus, form.KanaStatus}) {
        EXPECT_EQ(lamp->ImageIndex(), 0) << lamp->objectName().toStdString();
        // Picture 0 is the black bar over columns 1..14, rows 6..10, transparent elsewhere.
        const QImage& black = lamp->Images().Images[0];
        // Two opposite corners of the bar are black, and the pixels just left of it and just below
        // it are transparent, which pins down its edges.
        EXPECT_EQ(black.pixel(1, 6), 0xFF000000u);
        EXPECT_EQ(black.pixel(14, 10), 0xFF000000u);
        EXPECT_EQ(qAlpha(black.pixel(0, 6)), 0);
        EXPECT_EQ(qAlpha(black.pixel(1, 11)), 0);
    }
    EXPECT_FALSE(form.Status.Pause || form.Status.Caps || form.Status.Kana);
    // The order of the keys fixes the picture numbers: 0 is inactive, 1 is read and 2 is write.
    EXPECT_EQ(form.Drive1Status->Images().Keys,
              (std::vector<QString>{"DriveStatusInactive", "DriveStatusRead", "DriveStatusWrite"}));
    EXPECT_EQ(form.CapsStatus->Images().Keys,
              (std::vector<QString>{"StatusInactive", "StatusActive"}));
    // Pixel (5, 8) lies inside the bar. The values are ARGB: opaque green for reading, opaque red
    // for writing and for an active lamp.
    EXPECT_EQ(form.Drive1Status->Images().Images[1].pixel(5, 8), 0xFF00FF00u);
    EXPECT_EQ(form.Drive1Status->Images().Images[2].pixel(5, 8), 0xFFFF0000u);
    EXPECT_EQ(form.CapsStatus->Images().Images[1].pixel(5, 8), 0xFFFF0000u);
    EXPECT_FALSE(form.MainStatus->isSizeGripEnabled());
}

TEST_F(MainFormLayout, ClientIs640WideAnd400TallerThanTheBars) {
    MainForm& form = Form();
    // Read before the form is shown, so these heights come from measuring and not from a finished
    // layout. Bars of 80 together would make the window 640 by 480.
    const int bars = form.MenuHeight() + form.DriveToolHeight() + form.StatusHeight();
    EXPECT_GT(form.MenuHeight(), 0);
    EXPECT_GT(form.DriveToolHeight(), 0);
    EXPECT_GT(form.StatusHeight(), 0);
    EXPECT_EQ(form.size(), QSize(640, 400 + bars));
    EXPECT_EQ(form.Game.Width, 640);
    EXPECT_EQ(form.Game.Height, 400);
    EXPECT_EQ(form.Game.Ratio, 1.0f);
    // The heights measured before the first layout are the ones the layout gives.
    form.ShowForm();
    EXPECT_EQ(form.MenuHeight() + form.DriveToolHeight() + form.StatusHeight(), bars);
    EXPECT_EQ(form.size(), QSize(640, 400 + bars));
    // The game area starts right below the menu and drive bars; the status bar takes the remaining
    // height under it.
    EXPECT_EQ(form.GameView->geometry(),
              QRect(0, form.MenuHeight() + form.DriveToolHeight(), 640, 400));
}

TEST_F(MainFormLayout, JapaneseFontOnTheBars) {
    MainForm& form = Form();
    // The three bars have different types, and the braced list needs a single one, hence the casts
    // to QWidget.
    for (const QWidget* bar :
         {static_cast<QWidget*>(form.MainMenu), static_cast<QWidget*>(form.DriveTool),
          static_cast<QWidget*>(form.MainStatus)}) {
        // The family may stand anywhere in the list, which leaves room for fallback fonts.
        EXPECT_TRUE(bar->font().families().contains("Noto Sans CJK JP"));
        EXPECT_EQ(bar->font().pointSize(), 9);
    }
}

} // namespace
} // namespace kroui::test
