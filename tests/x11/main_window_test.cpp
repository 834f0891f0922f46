// SPDX-License-Identifier: MIT
// The main window on a real X server with a window manager and the Japanese 106 keymap.
#include "api/ui.h"
#include "mainwindow/main_form.h"
#include "platform/key_mapping.h"
#include "platform/mouse_cursor.h"
#include "settings/env_config.h"
#include "unit/support/host_recorder.h"
#include "x11/support/dialog_frame.h"
#include "x11/support/real_display.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProcess>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <functional>
#include <vector>

namespace kroui::test {
namespace {

// Exact X keycodes through XTest, defined at the end where Xlib's macros harm nothing.
void FakeKey(unsigned keycode, bool down);
// The names of the actions the window manager allows on a window.
QStringList AllowedActions(std::uintptr_t window) {
    return AtomNames(window, "_NET_WM_ALLOWED_ACTIONS");
}

// Each test starts with the window shown, active and settled and with an empty event log, so a
// test can compare Commands() or Events() with a complete, exact list. A failed ASSERT in SetUp
// keeps the test body from running.
class MainWindowX11 : public HostRecorder {
protected:
    void SetUp() override {
        HostRecorder::SetUp();
        Attach({0, 1, 3});
        Form().ShowForm();
        Form().activateWindow();
        // Keys that xdotool sends without a window go to whatever holds the focus, so the tests
        // may not start typing before the activation has arrived.
        ASSERT_TRUE(WaitUntil([&] { return Form().isActiveWindow(); }));
        Settle();
        // Comes after the settling, so that events raised by showing and activating the window do
        // not end up in the lists the tests compare.
        ClearEvents();
    }
    QString WindowId() { return QString::number(Form().WindowHandle()); }
};

TEST_F(MainWindowX11, AltEnterThereAndBack) {
    Form().CheckMenuMark(KROLIB_UI_MENU_WINDOW, KROLIB_UI_WINDOW_X1_6);
    // The host draws into the window by its handle: a change of frame must keep it.
    const std::uintptr_t handle = Form().WindowHandle();
    // With --window xdotool sends the key to that window as a synthetic event. The second
    // Alt+Enter names no window and follows the focus, which is why the wait for isActiveWindow()
    // has to stand between the two.
    XDo({"key", "--window", WindowId(), "alt+Return"});
    ASSERT_TRUE(WaitUntil([&] { return Form().IsFullScreen(); }));
    EXPECT_TRUE(Form().windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(Form().WindowHandle(), handle);
    // The window that had the keyboard keeps it across the change of frame.
    ASSERT_TRUE(WaitUntil([&] { return Form().isActiveWindow(); }));
    XDo({"key", "alt+Return"});
    // Type and full-screen state must both be right at the same poll; a moment in which just one
    // of them has changed does not end the wait.
    ASSERT_TRUE(WaitUntil(
        [&] { return Form().WindowType() == KROLIB_UI_WINDOW_X1 && !Form().IsFullScreen(); }));
    EXPECT_FALSE(Form().MainMenu->isHidden());
    EXPECT_EQ(Form().WindowHandle(), handle);
}

TEST_F(MainWindowX11, FullScreenCoversThePrimaryScreen) {
    Form().FullScreenMenuItem_Click();
    EXPECT_TRUE(WaitUntil([&] { return Form().geometry() == QRect(0, 0, 1280, 1024); }))
        << Form().geometry().x() << "," << Form().geometry().y() << " " << Form().geometry().width()
        << "x" << Form().geometry().height();
    // The shown window reports the move to (0, 0) before its new size, as a hidden one does.
    Settle();
    // Filtered in order of arrival: the comparison then fails on a swapped pair and on a repeated
    // event, while events of other kinds do not disturb it.
    std::vector<Event> geometry;
    for (const Event& e : Events())
        if (e.code == KROLIB_UI_EVENT_GEOMETRY)
            geometry.push_back(e);
    EXPECT_EQ(geometry, (std::vector<Event>{Geometry(KROLIB_UI_GEOMETRY_MOVED),
                                            Geometry(KROLIB_UI_GEOMETRY_CLIENT_SIZE)}));
    Form().WindowVGAMenuItem->trigger();
    // The client area is the 640 x 400 picture plus the three bars, which add to the height alone.
    // With bars of 24, 30 and 22 pixels the window has to become 640 x 476.
    EXPECT_TRUE(WaitUntil([&] {
        return Form().size() == QSize(640, 400 + Form().MenuHeight() + Form().DriveToolHeight() +
                                               Form().StatusHeight());
    })) << Form().width()
        << "x" << Form().height();
}

// Keeps the order and any repeats, so comparing the result with a list checks sequence and number
// as well as kind.
std::vector<Event> GeometryEvents(const std::vector<Event>& events) {
    std::vector<Event> geometry;
    for (const Event& e : events)
        if (e.code == KROLIB_UI_EVENT_GEOMETRY)
            geometry.push_back(e);
    return geometry;
}

// Back from full screen the window manager frames the window again; a resize by it afterwards
// is a resize, not a move, and the window stays where xwininfo sees it.
TEST_F(MainWindowX11, ResizeAfterFullScreenIsNoMove) {
    Form().FullScreenMenuItem_Click();
    ASSERT_TRUE(WaitUntil([&] { return Form().geometry() == QRect(0, 0, 1280, 1024); }));
    Settle();
    Form().WindowVGAMenuItem->trigger();
    // frameGeometry() includes the window manager's decoration and geometry() does not. They are
    // equal while the window is frameless, so a difference shows that the frame is back.
    ASSERT_TRUE(WaitUntil([&] { return Form().frameGeometry() != Form().geometry(); }));
    // Late geometry events from the reframing have to arrive before the log is cleared, or they
    // would be counted as results of the resize below.
    Settle(500);
    const QRect before = Form().geometry();
    ClearEvents();
    // The resize comes from another X client, not from a call on the form, so the form learns of
    // it through the X server as it would with a player dragging the frame.
    XDo({"windowsize", WindowId(), "700", "520"});
    ASSERT_TRUE(WaitUntil([&] { return Form().size() == QSize(700, 520); }))
        << Form().width() << "x" << Form().height();
    Settle(500);
    EXPECT_EQ(Form().geometry().topLeft(), before.topLeft());
    // Exactly one event may come out of the resize: a move next to it or a second size report
    // fails the comparison.
    EXPECT_EQ(GeometryEvents(Events()),
              (std::vector<Event>{Geometry(KROLIB_UI_GEOMETRY_CLIENT_SIZE)}));
}

TEST_F(MainWindowX11, SettingsDialogFrameCentredOnTheWindowsFrame) {
    // For a top-level widget move() places the frame's corner, not the client area's, so the wait
    // looks at frameGeometry().
    Form().move(200, 150);
    ASSERT_TRUE(WaitUntil([&] { return Form().frameGeometry().topLeft() == QPoint(200, 150); }));
    const QRect owner = Form().frameGeometry();
    const OpenedDialog dialog = OpenSettingsDialog(Form());
    EXPECT_FALSE(dialog.scrolls);
    // One pixel of tolerance, because QRect::center() works in whole pixels: from 0, a width of 10
    // has its centre at 4 and a width of 11 at 5.
    EXPECT_LE(std::abs(dialog.frame.center().x() - owner.center().x()), 1);
    EXPECT_LE(std::abs(dialog.frame.center().y() - owner.center().y()), 1)
        << "dialog frame centre " << dialog.frame.center().y() << ", window's "
        << owner.center().y();
}

TEST_F(MainWindowX11, AltTapEntersTheMenuBarAndEscapeLeavesIt) {
    // xdotool presses and releases Alt with no other key in between, which makes it a tap and not
    // the start of a shortcut.
    XDo({"key", "alt"});
    ASSERT_TRUE(WaitUntil([&] { return Form().Status.Pause; }));
    // The mouse command has to come before the pause. The log is not cleared afterwards, so the
    // list checked after Escape repeats these two and adds the resume; no second mouse command may
    // follow on leaving.
    EXPECT_EQ(Commands(), (std::vector<Event>{Command(KROLIB_UI_MENU_MOUSE, 0),
                                              Command(KROLIB_UI_MENU_PAUSE, 1)}));
    XDo({"key", "Escape"});
    ASSERT_TRUE(WaitUntil([&] { return !Form().Status.Pause; }));
    EXPECT_EQ(Commands(), (std::vector<Event>{Command(KROLIB_UI_MENU_MOUSE, 0),
                                              Command(KROLIB_UI_MENU_PAUSE, 1),
                                              Command(KROLIB_UI_MENU_PAUSE, 0)}));
}

// How much of a menu title the bar paints in the highlight colour.
double TitleHighlighted(MainForm& form, QAction* title) {
    // grab() renders the widget itself, so neither the pointer nor a window lying over the bar
    // gets into the picture.
    const QImage bar = form.MainMenu->grab().toImage();
    const QRect area = form.MainMenu->actionGeometry(title);
    const QRgb highlight = form.MainMenu->palette().color(QPalette::Highlight).rgb();
    // actionGeometry() counts logical pixels and the grabbed image device pixels. At a ratio of 2
    // the logical point (10, 5) is read from pixel (20, 10); each logical pixel gives one sample.
    const qreal ratio = bar.devicePixelRatio();
    int lit = 0, all = 0;
    // QRect's right() and bottom() are the last pixels inside the rectangle, hence <= in both
    // loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++all)
            lit += bar.pixel(QPoint(qRound(x * ratio), qRound(y * ratio))) == highlight;
    // A title with an empty rectangle gives no samples; it counts as not highlighted instead of
    // dividing by zero.
    return all > 0 ? double(lit) / all : 0.0;
}

// Escape closes a menu opened with the mouse and leaves the bar holding the keyboard: the game
// stays paused, so the title shows as open; the second Escape leaves the bar and resumes.
TEST_F(MainWindowX11, EscapeFromAMouseMenuKeepsTheTitleShownWhileTheGameIsHeld) {
    QAction* title = Form().DisplayModeMenuItem->menuAction();
    const QPoint at = Form().MainMenu->mapToGlobal(Form().MainMenu->actionGeometry(title).center());
    // Just exact matches of the highlight colour count, so the lettering lowers the share and the
    // bounds stay far from 0 and 1. Of 1000 samples, fewer than 100 lit means not shown, and more
    // than 300 means shown as open.
    EXPECT_LT(TitleHighlighted(Form(), title), 0.1) << "before the click";
    XDo({"mousemove", QString::number(at.x()), QString::number(at.y())});
    XDo({"click", "1"});
    ASSERT_TRUE(WaitUntil([&] { return Form().DisplayModeMenuItem->isVisible(); }));
    // The pointer leaves the bar, so what follows is the keyboard's alone.
    XDo({"mousemove", QString::number(at.x()), QString::number(at.y() + 300)});
    XDo({"key", "Escape"});
    ASSERT_TRUE(WaitUntil([&] { return !Form().DisplayModeMenuItem->isVisible(); }));
    // Gives the bar time to repaint, and a wrong resume time to arrive, before both are checked.
    Settle(200);
    ASSERT_TRUE(Form().Status.Pause);
    EXPECT_GT(TitleHighlighted(Form(), title), 0.3) << "paused by the bar, title not shown";
    XDo({"key", "Escape"});
    ASSERT_TRUE(WaitUntil([&] { return !Form().Status.Pause; }));
    Settle(100);
    EXPECT_LT(TitleHighlighted(Form(), title), 0.1) << "running again, title still shown";
    // Two Escapes, but one pause and one resume in all: closing the menu with the first must send
    // nothing.
    EXPECT_EQ(Commands(), (std::vector<Event>{Command(KROLIB_UI_MENU_MOUSE, 0),
                                              Command(KROLIB_UI_MENU_PAUSE, 1),
                                              Command(KROLIB_UI_MENU_PAUSE, 0)}));
}

TEST_F(MainWindowX11, MovingBetweenMenusIsNoLeave) {
    // Looks up the title's place at the moment of the call and returns it as the two screen
    // coordinates xdotool's mousemove takes.
    const auto titleCentre = [&](QMenu* menu) {
        const QRect r = Form().MainMenu->actionGeometry(menu->menuAction());
        const QPoint p = Form().MainMenu->mapToGlobal(r.center());
        return QStringList{QString::number(p.x()), QString::number(p.y())};
    };
    XDo(QStringList{"mousemove"} + titleCentre(Form().DisplayModeMenuItem));
    XDo({"click", "1"});
    ASSERT_TRUE(WaitUntil([&] { return Form().DisplayModeMenuItem->isVisible(); }));
    // No second click: while one menu is open, moving the pointer onto another title is enough to
    // switch to that title's menu.
    XDo(QStringList{"mousemove"} + titleCentre(Form().ConfigMenuItem));
    ASSERT_TRUE(WaitUntil([&] { return Form().ConfigMenuItem->isVisible(); }));
    XDo(QStringList{"mousemove"} + titleCentre(Form().DisplayModeMenuItem));
    ASSERT_TRUE(WaitUntil([&] { return Form().DisplayModeMenuItem->isVisible(); }));
    Settle(300);
    // Each switch closes one menu and opens another. A resume followed by a new pause between them
    // would show up here as extra commands.
    EXPECT_EQ(Commands(), (std::vector<Event>{Command(KROLIB_UI_MENU_MOUSE, 0),
                                              Command(KROLIB_UI_MENU_PAUSE, 1)}));
    XDo({"key", "Escape"}); // closes the menu; the bar keeps the keyboard
    Settle(200);
    XDo({"key", "Escape"});
    Settle(200);
    ASSERT_TRUE(WaitUntil([&] { return !Form().Status.Pause; }));
    EXPECT_EQ(Commands(), (std::vector<Event>{Command(KROLIB_UI_MENU_MOUSE, 0),
                                              Command(KROLIB_UI_MENU_PAUSE, 1),
                                              Command(KROLIB_UI_MENU_PAUSE, 0)}));
}

// Only a menu that opens enters the menu bar: a click that opens none pauses nothing.
struct BarClick {
    const char* name;
    // A function and not a point, because the cases are built when the tests are registered,
    // before there is a form whose layout could be asked.
    std::function<QPoint(MainForm&)> where; // in the bar's coordinates
    // The complete list expected after the click; an empty one says that the click must raise no
    // command.
    std::vector<Event> commands;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in place of the
// bytes of the struct.
void PrintTo(const BarClick& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test next to the one the fixture already has.
class MenuBarClicks : public MainWindowX11, public ::testing::WithParamInterface<BarClick> {};

TEST_P(MenuBarClicks, EnterOnlyWhenAMenuOpens) {
    QMenuBar* bar = Form().MainMenu;
    const QPoint at = bar->mapToGlobal(GetParam().where(Form()));
    XDo({"mousemove", QString::number(at.x()), QString::number(at.y())});
    Settle(100);
    XDo({"click", "1"});
    // Some cases expect nothing to happen, so there is no condition to wait for; a fixed pause
    // gives an unwanted command the time to appear.
    Settle(400);
    EXPECT_EQ(Commands(), GetParam().commands);
    // An open popup holds mouse and keyboard, so it is closed before the test ends. The cases that
    // open no menu get no Escape.
    if (QApplication::activePopupWidget() != nullptr)
        XDo({"key", "Escape"});
    Settle(200);
}

// The result stays in the bar's coordinates, as BarClick::where requires; the test maps it to the
// screen.
QPoint TitleOf(MainForm& form, QAction* action) {
    return form.MainMenu->actionGeometry(action).center();
}

INSTANTIATE_TEST_SUITE_P(
    MainWindowX11, MenuBarClicks,
    ::testing::Values(
        BarClick{"EmptyPartOfTheBar",
                 [](MainForm& f) {
                     // Aims at the middle of the gap between two titles: if the left one ends at
                     // 200 and the right one starts at 300, the click lands at x = 250. The case
                     // needs those two titles to have free space between them.
                     const QRect left =
                         f.MainMenu->actionGeometry(f.QuickLoadMenuItem->menuAction());
                     const QRect right = f.MainMenu->actionGeometry(f.PauseMenuItem);
                     return QPoint((left.right() + right.left()) / 2, left.center().y());
                 },
                 {}},
        BarClick{"DisabledQuickSave",
                 [](MainForm& f) { return TitleOf(f, f.QuickSaveMenuItem->menuAction()); },
                 {}},
        BarClick{"PauseCommand",
                 [](MainForm& f) { return TitleOf(f, f.PauseMenuItem); },
                 {Command(KROLIB_UI_MENU_PAUSE, 1)}},
        BarClick{"MenuThatOpens",
                 [](MainForm& f) { return TitleOf(f, f.DisplayModeMenuItem->menuAction()); },
                 {Command(KROLIB_UI_MENU_MOUSE, 0), Command(KROLIB_UI_MENU_PAUSE, 1)}}),
    [](const ::testing::TestParamInfo<BarClick>& info) { return std::string(info.param.name); });

TEST_F(MainWindowX11, AltPPausesAndResumes) {
    XDo({"key", "alt+p"});
    ASSERT_TRUE(WaitUntil([&] { return Form().Status.Pause; }));
    EXPECT_TRUE(Form().Window.Pause);
    XDo({"key", "alt+p"});
    ASSERT_TRUE(WaitUntil([&] { return !Form().Status.Pause; }));
    EXPECT_FALSE(Form().Window.Pause);
}

// Keys for the game must not pick a disk while the player has the list dropped down.
TEST_F(MainWindowX11, KeysNeverOperateADroppedDownDriveList) {
    const char* const titles[] = {"A", "B", "C", nullptr};
    Form().SetDriveList(0, titles);
    // Selecting the first entry makes a leak visible: if the keys below operated the list, two
    // Downs and Return would take it from index 0 to 2.
    Form().SelectDrive(0, 0);
    QComboBox* list = Form().Drive1List;
    const QPoint centre = list->mapToGlobal(list->rect().center());
    XDo({"mousemove", QString::number(centre.x()), QString::number(centre.y())});
    XDo({"click", "1"});
    ASSERT_TRUE(WaitUntil([&] { return list->view()->isVisible(); }));
    XDo({"key", "Down", "Down", "Return"});
    Settle();
    EXPECT_EQ(list->currentIndex(), 0);
    // The log has not been cleared since SetUp, so this also requires that filling the list and
    // selecting an entry from code raise no event.
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(list->view()->isVisible());
    EXPECT_TRUE(Form().DriveTool->hasFocus());
    XDo({"mousemove", QString::number(centre.x()), QString::number(centre.y())});
    XDo({"click", "1"});
    ASSERT_TRUE(WaitUntil([&] { return list->view()->isVisible(); }));
    XDo({"key", "alt+p"});
    ASSERT_TRUE(WaitUntil([&] { return Form().Status.Pause; }));
    // Compares all events, not just commands: closing the list through the shortcut must not
    // report a drive selection next to the pause.
    EXPECT_EQ(Events(), std::vector<Event>{Command(KROLIB_UI_MENU_PAUSE, 1)});
    EXPECT_FALSE(list->view()->isVisible());
}

TEST_F(MainWindowX11, DeactivationPausesAndActivationResumes) {
    // Another X client takes the activation.
    QProcess other;
    // A separate process has its own X connection, so its window takes the activation as any other
    // program's would.
    other.start("xmessage", {"-title", "kroui-other", "other client"});
    ASSERT_TRUE(other.waitForStarted());
    // The first --sync waits until the window exists and the second until it is active; the search
    // result is what windowactivate works on.
    XDo({"search", "--sync", "--name", "kroui-other", "windowactivate", "--sync"});
    ASSERT_TRUE(WaitUntil([&] { return !Form().Window.Active; }));
    // Checked without a wait: the pause has to be in place by the time Window.Active is seen as
    // false. The resume further down has a wait of its own.
    EXPECT_TRUE(Form().Status.Pause);
    XDo({"windowactivate", "--sync", WindowId()});
    ASSERT_TRUE(WaitUntil([&] { return Form().Window.Active; }));
    EXPECT_TRUE(WaitUntil([&] { return !Form().Status.Pause; }));
    EXPECT_EQ(Commands(), (std::vector<Event>{Command(KROLIB_UI_MENU_PAUSE, 1),
                                              Command(KROLIB_UI_MENU_PAUSE, 0)}));
    // The other client has to be gone before the next test, or its window could still compete for
    // the focus. If an assertion leaves the test earlier, QProcess's destructor kills the process.
    other.kill();
    other.waitForFinished();
}

TEST_F(MainWindowX11, CursorHidesAfterIdleTicksAndShowsOnMove) {
    Form().FullScreenMenuItem_Click();
    ASSERT_TRUE(WaitUntil([&] { return Form().geometry().topLeft() == QPoint(0, 0); }));
    XDo({"mousemove", "400", "500"});
    Settle(300);
    // An explicit limit, because the hiding comes after a stretch of idle time and not as a direct
    // answer to an event.
    ASSERT_TRUE(WaitUntil([&] { return Form().MouseCursor.Hiding; }, 8000));
    EXPECT_LT(platform::CursorCount(), 0);
    XDo({"mousemove", "420", "520"});
    EXPECT_TRUE(WaitUntil([&] { return !Form().MouseCursor.Hiding; }));
    // The count is below zero while hidden and must return to exactly 0: a show too many or too
    // few would leave it off balance for the next hiding.
    EXPECT_EQ(platform::CursorCount(), 0);
}

TEST_F(MainWindowX11, RightControlAndMoveReleasesACapturedMouse) {
    Form().EnableMouseMenu(true);
    Form().MouseMenuItem_Click();
    ASSERT_TRUE(Form().MouseCursor.Capture);
    const QPoint centre = Form().GameView->mapToGlobal(Form().GameView->rect().center());
    XDo({"mousemove", QString::number(centre.x()), QString::number(centre.y())});
    Settle();
    EXPECT_TRUE(Form().MouseCursor.Capture); // a move alone keeps it
    // A keycode names the physical key, so right Control cannot be mistaken for the left one. It
    // stays down across the move, since the release of the mouse depends on both together.
    FakeKey(105, true);
    Settle(100);
    XDo({"mousemove", QString::number(centre.x() + 10), QString::number(centre.y())});
    // EXPECT and not ASSERT, so that the key release below runs even on failure; a key left down
    // on the X server would affect the tests that follow.
    EXPECT_TRUE(WaitUntil([&] { return !Form().MouseCursor.Capture; }));
    FakeKey(105, false);
    Settle();
}

// What the frame asks of the window manager: minimise and close, never maximise. The fixed frame
// of the first windowed state cannot be resized; the one after full screen can. Openbox keeps its
// own maximise action for any resizable window whatever the hints say, so that is not checked.
TEST_F(MainWindowX11, FrameOffersMinimiseAndCloseButNeverMaximise) {
    // Bits of the Motif window manager hints. Functions and decorations are numbered separately,
    // so 32 means close in one field and minimise in the other; the two must not be mixed.
    constexpr unsigned long HintsFunctions = 1, HintsDecorations = 2;
    constexpr unsigned long FunctionMaximise = 16, FunctionClose = 32;
    constexpr unsigned long DecorationMinimise = 32, DecorationMaximise = 64;
    const std::uintptr_t window = Form().WindowHandle();
    // The first pass looks at the window as it was opened, the second after a trip through full
    // screen. Both use the handle read above, which therefore has to survive the change.
    for (bool afterFullScreen : {false, true}) {
        if (afterFullScreen) {
            Form().FullScreenMenuItem_Click();
            ASSERT_TRUE(WaitUntil([&] { return Form().geometry().topLeft() == QPoint(0, 0); }));
            Form().WindowVGAMenuItem->trigger();
            Settle(300);
        }
        const std::vector<unsigned long> hints = WindowProperty(window, "_MOTIF_WM_HINTS");
        // The property starts with flags, functions and decorations in this order; with fewer than
        // three values the reads below would run past the end.
        ASSERT_GE(hints.size(), 3u) << afterFullScreen;
        const unsigned long flags = hints[0], functions = hints[1], decorations = hints[2];
        // A field counts for the window manager just when its bit is set in the flags, so both
        // bits are needed (1 | 2 = 3) before the values below mean anything.
        EXPECT_EQ(flags & (HintsFunctions | HintsDecorations), HintsFunctions | HintsDecorations);
        EXPECT_EQ(functions & FunctionMaximise, 0u) << afterFullScreen;
        EXPECT_EQ(decorations & DecorationMaximise, 0u) << afterFullScreen;
        EXPECT_NE(functions & FunctionClose, 0u);
        EXPECT_NE(decorations & DecorationMinimise, 0u);

        const QString resize = QStringLiteral("_NET_WM_ACTION_RESIZE");
        // The window manager updates this list in its own time, so it is polled. Resize must be
        // missing in the first pass and present in the second, which is what the comparison with
        // afterFullScreen says.
        EXPECT_TRUE(WaitUntil([&] {
            return AllowedActions(window).contains(resize) == afterFullScreen;
        })) << AllowedActions(window).join(' ').toStdString();
        const QStringList actions = AllowedActions(window);
        EXPECT_TRUE(actions.contains("_NET_WM_ACTION_MINIMIZE"));
        EXPECT_TRUE(actions.contains("_NET_WM_ACTION_CLOSE"));
    }
}

// Installed on the application, it sees key presses before the receiving object does and lets them
// all pass on. One press may be recorded several times, as it goes to the window and then to
// widgets, so the test reads the first entry.
class KeyCatcher : public QObject {
public:
    std::vector<vk::Code> codes;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            codes.push_back(platform::VirtualKey(*static_cast<QKeyEvent*>(event)));
        return false;
    }
};

TEST_F(MainWindowX11, JapaneseLayoutKeysMapByPosition) {
    struct Case {
        unsigned keycode;
        vk::Code code;
    };
    // Pairs of X keycode and expected virtual key. For the first, pressing keycode 20 must give
    // 0xBD, whatever character the layout prints there.
    const Case cases[] = {{20, 0xBD}, {21, 0xDE}, {132, 0xDC}, {34, 0xC0},  {35, 0xDB}, {47, 0xBB},
                          {48, 0xBA}, {51, 0xDD}, {97, 0xE2},  {100, 0x1C}, {102, 0x1D}};
    KeyCatcher catcher;
    qApp->installEventFilter(&catcher);
    for (const Case& c : cases) {
        // Emptied before the press, so that the wait below cannot be satisfied by the previous
        // key's entry.
        catcher.codes.clear();
        FakeKey(c.keycode, true);
        FakeKey(c.keycode, false);
        ASSERT_TRUE(WaitUntil([&] { return !catcher.codes.empty(); })) << c.keycode;
        EXPECT_EQ(catcher.codes.front(), c.code) << c.keycode;
    }
    qApp->removeEventFilter(&catcher);
}

TEST_F(MainWindowX11, AltEAnsweredYesQuitsTheHostLoop) {
    // Kept as a pointer because UI::Main is null after the quit while the window itself lives on
    // and is checked at the end.
    MainForm* form = &Form();
    AnswerNextBox(QMessageBox::Yes);
    // Fires once exec() below is running. The lambda blocks until xdotool has finished, and the
    // loop handles the key after it returns.
    QTimer::singleShot(100, qApp, [] { QProcess::execute("xdotool", {"key", "alt+e"}); });
    // A watchdog keeps the test bounded if the quit never comes; it dies with the test.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    watchdog.start(10000);
    // The exit code tells how the loop ended: 0 for the quit, 2 for the watchdog.
    const int result = QApplication::exec();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(UI::Main, nullptr);
    EXPECT_EQ(AnsweredBoxText(), "終了|ゲームを終了します");
    const std::vector<Event> commands = Commands();
    EXPECT_NE(std::find(commands.begin(), commands.end(), Command(KROLIB_UI_MENU_QUIT, 0)),
              commands.end());
    EXPECT_TRUE(form->isVisible()); // stays on the screen until the library is torn down
}

// Both ways of asking to quit, both answers: "はい" hands the end to the host, and the window
// the quit box leaves behind raises nothing more; "いいえ" resumes the game.
struct QuitCase {
    const char* name;
    bool closeBox; // the frame's close box, else 終了 > ゲーム終了
    QMessageBox::StandardButton answer;
};

void PrintTo(const QuitCase& c, std::ostream* out) {
    *out << c.name;
}

class QuitRoutes : public MainWindowX11, public ::testing::WithParamInterface<QuitCase> {
protected:
    void Click(QPoint at) {
        XDo({"mousemove", QString::number(at.x()), QString::number(at.y())});
        // Lets the pointer's arrival be handled first, so that the press meets the item already
        // under the pointer.
        Settle(100);
        XDo({"click", "1"});
    }
    void AskToQuit(bool closeBox) {
        if (closeBox) {
            // Openbox puts the close box at the right end of the title bar.
            const QRect frame = Form().frameGeometry();
            // The distance from the frame's top to the client area is the title bar's height. With
            // the frame at 100 and the client area at 120 it is 20, and the click goes 10 pixels
            // in from the right edge and 10 down.
            const int title = Form().geometry().top() - frame.top();
            Click({frame.right() - title / 2, frame.top() + title / 2});
            return;
        }
        QMenuBar* bar = Form().MainMenu;
        Click(bar->mapToGlobal(bar->actionGeometry(Form().ControlMenuItem->menuAction()).center()));
        // The menu has to be on the screen before the entry's position can be mapped to a point to
        // click.
        ASSERT_TRUE(WaitUntil([&] { return Form().ControlMenuItem->isVisible(); }));
        QMenu* menu = Form().ControlMenuItem;
        Click(menu->mapToGlobal(menu->actionGeometry(Form().ExitMenuItem).center()));
    }
};

TEST_P(QuitRoutes, AnswerDecidesAndNothingFollowsTheQuit) {
    const QuitCase& c = GetParam();
    MainForm* form = &Form();
    AnswerNextBox(c.answer);
    bool asked = false;
    // Owned by the test, so none of them fires into the next test's loop.
    QTimer ask, answered, watchdog;
    for (QTimer* timer : {&ask, &answered, &watchdog})
        timer->setSingleShot(true);
    QObject::connect(&ask, &QTimer::timeout, [&] {
        AskToQuit(c.closeBox);
        asked = true;
        // After "いいえ" nothing ends the loop, so this timer does, with code 1. The 1500 ms leave
        // time for the box to be answered and the game to resume.
        if (c.answer == QMessageBox::No)
            answered.start(1500);
    });
    QObject::connect(&answered, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    // A watchdog keeps the test bounded if the quit never comes.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    // The question is asked from inside the loop, since the clicks need running event handling to
    // have an effect.
    ask.start(100);
    watchdog.start(10000);
    const int result = QApplication::exec();
    ASSERT_TRUE(asked);
    EXPECT_EQ(AnsweredBoxText(), "終了|ゲームを終了します");
    // What the window manager and the toolkit do with the window afterwards.
    Settle(500);
    // One copy for all the searches: `quit` and the ranges built from it are iterators into this
    // vector and cannot be mixed with a fresh Events().
    const std::vector<Event> events = Events();
    const auto quit = std::find(events.begin(), events.end(), Command(KROLIB_UI_MENU_QUIT, 0));
    if (c.answer == QMessageBox::Yes) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(UI::Main, nullptr);
        // Fatal, because the next line steps one past `quit`, which is not allowed if the search
        // ended at end().
        ASSERT_NE(quit, events.end());
        EXPECT_EQ(std::vector<Event>(quit + 1, events.end()), std::vector<Event>{});
        // Searches just the part before the quit; getting `quit` back means that no pause was
        // found there.
        EXPECT_NE(std::find(events.begin(), quit, Command(KROLIB_UI_MENU_PAUSE, 1)),
                  quit); // paused for the box
        EXPECT_TRUE(form->isVisible());
    } else {
        EXPECT_EQ(result, 1);
        EXPECT_EQ(UI::Main, form);
        EXPECT_EQ(quit, events.end());
        const std::vector<Event> commands = Commands();
        ASSERT_FALSE(commands.empty());
        // Only the last command is fixed here, because the way through the menu and the close box
        // need not send the same commands before it.
        EXPECT_EQ(commands.back(), Command(KROLIB_UI_MENU_PAUSE, 0));
        EXPECT_FALSE(Form().Status.Pause);
    }
}

INSTANTIATE_TEST_SUITE_P(MainWindowX11, QuitRoutes,
                         ::testing::Values(QuitCase{"MenuYes", false, QMessageBox::Yes},
                                           QuitCase{"MenuNo", false, QMessageBox::No},
                                           QuitCase{"CloseBoxYes", true, QMessageBox::Yes},
                                           QuitCase{"CloseBoxNo", true, QMessageBox::No}),
                         [](const ::testing::TestParamInfo<QuitCase>& info) {
                             // The name becomes part of the test's name, so it has to be unique in
                             // the suite and made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace kroui::test

#include <X11/extensions/XTest.h>

namespace kroui::test {
namespace {

// Qt's own connection, borrowed and not to be closed here. nativeInterface() returns null when Qt
// does not run on X11, so this works with the xcb platform alone.
Display* QtDisplay() {
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
}

void FakeKey(unsigned keycode, bool down) {
    Display* display = QtDisplay();
    // The last argument is a delay in milliseconds; CurrentTime is 0, so the key acts at once. The
    // server treats it like a real key and sends it to the focused window.
    XTestFakeKeyEvent(display, keycode, down ? True : False, CurrentTime);
    // Xlib buffers requests; without the flush the key could stay in the buffer while the test
    // already waits for its effect.
    XFlush(display);
}

} // namespace
} // namespace kroui::test
