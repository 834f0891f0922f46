// SPDX-License-Identifier: MIT
// Display modes, the game-view rectangle and the geometry notifications.
#include "mainwindow/game_view_geometry.h"
#include "mainwindow/main_form.h"
#include "unit/support/host_recorder.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenuBar>
#include <QStatusBar>
#include <algorithm>
#include <climits>

namespace kroui::test {
namespace {

using geometry::ViewRect;

// ViewRect holds left, top, right and bottom edges, not a size. For 1920 x 1080 and a 640 x 400
// game the height limits: 1080 * 640 / 400 = 1728 columns, leaving 192 spare, so the edges are 96
// and 1824. For 1280 x 1024 the width limits: 800 rows, with 112 spare above and below.
TEST(GameViewGeometry, LetterBoxKeepsTheGameAspect) {
    struct Case {
        QSize client, game;
        ViewRect expected;
    };
    // Both margins are the spare size halved and rounded down. In the odd case 1365 - 1228 = 137
    // gives 68 on each side, so the picture absorbs the leftover pixel and is 1229 wide.
    const Case cases[] = {
        {{1920, 1080}, {640, 400}, {96, 0, 1824, 1080}},
        {{1280, 1024}, {640, 400}, {0, 112, 1280, 912}},
        {{1920, 1200}, {640, 400}, {0, 0, 1920, 1200}},
        {{1366, 768}, {640, 480}, {171, 0, 1195, 768}},
        // Odd spare width: one pixel wider than the computed 1228.
        {{1365, 768}, {640, 400}, {68, 0, 1297, 768}},
        // Products beyond 32 bits.
        {{2000000, 1000000}, {2000000, 1000000}, {0, 0, 2000000, 1000000}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(geometry::LetterBoxed(c.client, c.game), c.expected)
            << c.client.width() << "x" << c.client.height();
}

// The host draws in device pixels: windowed, the logical layout's edges scaled; full screen,
// the integer letter-box rule on the device client itself (1280 x 720 logical at 1.5 is the
// 1920 x 1080 of the first letter-box case, not 1.5 times a box rounded on logical pixels;
// 1092 x 614 at 1.25 is the 1365 x 768 case with its odd spare width).
TEST(GameViewGeometry, DevicePixelsAtEveryRatio) {
    // The client size and the heights in top and status are logical pixels; the expected edges are
    // device pixels.
    struct Case {
        bool fullScreen;
        QSize client;
        int top, status;
        qreal ratio;
        ViewRect expected;
    };
    // Windowed edges are scaled one by one and halves round up: at 1.5 the top is 57 * 1.5 = 85.5,
    // hence 86, and the bottom (479 - 22) * 1.5 = 685.5, hence 686, which keeps the picture at
    // exactly 600 rows. The last full-screen row passes bar heights of 56 and 22 and still gets
    // the plain letter box, so they must be ignored there.
    const Case cases[] = {
        {false, {640, 478}, 56, 22, 1.0, {0, 56, 640, 456}},
        {false, {640, 478}, 56, 22, 2.0, {0, 112, 1280, 912}},
        {false, {640, 479}, 57, 22, 1.25, {0, 71, 800, 571}},
        {false, {640, 479}, 57, 22, 1.5, {0, 86, 960, 686}},
        {true, {1280, 720}, 0, 0, 1.5, {96, 0, 1824, 1080}},
        {true, {1092, 614}, 0, 0, 1.25, {68, 0, 1297, 768}},
        {true, {960, 540}, 0, 0, 2.0, {96, 0, 1824, 1080}},
        {true, {640, 512}, 56, 22, 2.0, {0, 112, 1280, 912}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(geometry::DeviceGameView(c.fullScreen, c.client,
                                           geometry::ToDevice(c.client, c.ratio), c.top, c.status,
                                           {640, 400}, c.ratio),
                  c.expected)
            << c.client.width() << "x" << c.client.height() << " at " << c.ratio;
}

// A client the player sized to 964 x 727 device pixels at 1.5 is 643 x 485 logical, which
// scales back to 965 x 728: the outer edges are the window system's, the bars' the layout's.
TEST(GameViewGeometry, OuterEdgesAreTheDeviceClients) {
    // The right edge is the device client's 964, not the 965 that scaling 643 would give. The bars
    // still come from the layout: 59 * 1.5 = 88.5 gives 89, and (485 - 23) * 1.5 = 693.
    EXPECT_EQ(geometry::DeviceGameView(false, {643, 485}, {964, 727}, 59, 23, {640, 400}, 1.5),
              (ViewRect{0, 89, 964, 693}));
    // Full screen letter-boxes the real device width: 1921 - 1728 = 193 spare gives 96 on each
    // side and a right edge of 1825, where scaling the logical 1280 would have ended at 1824.
    EXPECT_EQ(geometry::DeviceGameView(true, {1280, 720}, {1921, 1080}, 0, 0, {640, 400}, 1.5),
              (ViewRect{96, 0, 1825, 1080}));
}

// A size grid that starts at the base and advances by one step must pass through the current
// device size. That holds when both leave the same remainder after division by the step, which is
// one logical pixel converted to device pixels, such as 2 at ratio 1.5.
TEST(GameViewGeometry, SizeGridBaseKeepsTheDeviceSize) {
    const int logicalSizes[] = {482, 481, 640, 603, 1, 0};
    const qreal ratios[] = {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
    for (const qreal ratio : ratios)
        for (const int logical : logicalSizes) {
            const int step = geometry::ToDevice(1, ratio);
            const int base = geometry::SizeGridBase(logical, ratio);
            EXPECT_EQ(geometry::ToDevice(logical, ratio) % step,
                      geometry::ToDevice(base, ratio) % step)
                << logical << " at " << ratio;
            // Returning the size itself would satisfy the remainder check too; this bound demands
            // a small base.
            EXPECT_LE(base, 2 * step) << logical << " at " << ratio;
        }
    EXPECT_EQ(geometry::SizeGridBase(482, 1.5), 2); // 723 = 3 + 2 * 360
    EXPECT_EQ(geometry::SizeGridBase(481, 1.5), 0); // 722 is even
    EXPECT_EQ(geometry::SizeGridBase(QSize(640, 482), 1.5), QSize(0, 2));
}

// The product is cut, not rounded: 641 * 1.6 = 1025.6 gives 1025, and 401 * 1.6 = 641.6 gives 641.
TEST(GameViewGeometry, MagnificationTruncates) {
    struct Case {
        int size;
        float ratio;
        int expected;
    };
    const Case cases[] = {
        {640, geometry::RatioX1, 640},    {400, geometry::RatioX1_25, 500},
        {640, geometry::RatioX1_6, 1024}, {400, geometry::RatioX1_6, 640},
        {480, geometry::RatioX1_25, 600}, {480, geometry::RatioX1_6, 768},
        {641, geometry::RatioX1_6, 1025}, {401, geometry::RatioX1_6, 641},
    };
    for (const Case& c : cases)
        EXPECT_EQ(geometry::Magnified(c.size, c.ratio), c.expected) << c.size << " x " << c.ratio;
    // Beyond the 32-bit range the size saturates instead of wrapping around.
    const Case huge[] = {{INT_MAX, geometry::RatioX1, INT_MAX},
                         {INT_MAX, geometry::RatioX1_6, INT_MAX},
                         {INT_MIN, geometry::RatioX1_6, INT_MIN},
                         {-640, geometry::RatioX1_6, -1024}};
    for (const Case& c : huge)
        EXPECT_EQ(geometry::Magnified(c.size, c.ratio), c.expected) << c.size << " x " << c.ratio;
}

// The frame counts: the whole window is centred, cut to the screen or kept on it.
TEST(GameViewGeometry, DialogPlacedFrameOnFrame) {
    // QMargins takes left, top, right, bottom, so this frame adds 2 to the width and 23 to the
    // height.
    const QMargins none, openbox(1, 22, 1, 1);
    const QRect owner(100, 50, 642, 497); // a frame around a 640 x 474 client area
    struct Case {
        QSize dialog;
        QMargins frame;
        QRect owner;
        QSize screen;
        geometry::Placement expected;
    };
    // The client size is given without the frame, the place is the frame's top left corner. In the
    // second case the frame measures 486 x 487, so x = 100 + (642 - 486) / 2 = 178 and y = 50 +
    // (497 - 487) / 2 = 55. Once either dimension has to be cut, both axes are centred on the
    // screen instead of the owner: in the last case the width drops to 485 - 2 = 483 and y = (768
    // - 423) / 2, rounded down to 172.
    const Case cases[] = {
        {{500, 400}, none, owner, {1024, 768}, {{500, 400}, {171, 98}}},
        {{484, 464}, openbox, owner, {1280, 1024}, {{484, 464}, {178, 55}}},
        // Centring would lift the title bar off the top, or push the frame off the right.
        {{484, 464}, openbox, {0, 0, 642, 300}, {1280, 1024}, {{484, 464}, {78, 0}}},
        {{484, 464}, openbox, {900, 10, 642, 497}, {1280, 1024}, {{484, 464}, {794, 15}}},
        // Too large: cut so that client and frame fit, and centred on the screen.
        {{1100, 400}, none, owner, {1024, 768}, {{1024, 400}, {0, 184}}},
        {{500, 900}, none, owner, {1024, 768}, {{500, 768}, {262, 0}}},
        {{1100, 900}, none, owner, {1024, 768}, {{1024, 768}, {0, 0}}},
        {{484, 464}, openbox, owner, {800, 420}, {{484, 397}, {157, 0}}},
        {{484, 464}, openbox, owner, {480, 420}, {{478, 397}, {0, 0}}},
        {{484, 400}, openbox, owner, {485, 768}, {{483, 400}, {0, 172}}},
    };
    for (const Case& c : cases) {
        const geometry::Placement placement =
            geometry::PlaceDialog(c.dialog, c.frame, c.owner, c.screen);
        EXPECT_EQ(placement.client, c.expected.client)
            << c.dialog.width() << "x" << c.dialog.height() << " on " << c.screen.width() << "x"
            << c.screen.height();
        EXPECT_EQ(placement.framePlace, c.expected.framePlace)
            << c.dialog.width() << "x" << c.dialog.height() << " on " << c.screen.width() << "x"
            << c.screen.height();
    }
}

class DisplayModes : public HostRecorder {
protected:
    // Gives the window size that leaves a picture of w x h between the bars. The heights are read
    // at the time of the call, so the result fits the layout the form has then.
    QSize ClientFor(int w, int h) {
        return {w, h + Form().MenuHeight() + Form().DriveToolHeight() + Form().StatusHeight()};
    }
    // Goes through the menu actions, as a player would, so the checks made on a command run too.
    // Any type other than the two larger sizes triggers the x1 item.
    void Choose(KROLIB_UI_MENU_WINDOW_TYPE type) {
        if (type == KROLIB_UI_WINDOW_X1_25)
            Form().WindowSVGAMenuItem->trigger();
        else if (type == KROLIB_UI_WINDOW_X1_6)
            Form().WindowXGAMenuItem->trigger();
        else
            Form().WindowVGAMenuItem->trigger();
    }
};

TEST_F(DisplayModes, WindowSizeCommandsByHostAnswer) {
    enum Host { Accepts, Refuses, Absent };
    struct Case {
        KROLIB_UI_MENU_WINDOW_TYPE type;
        Host host;
        QSize picture; // client picture area afterwards
        KROLIB_UI_MENU_WINDOW_TYPE mark;
        bool sent;
    };
    // Refusal and absence leave the same size and mark; only the recorded command tells them
    // apart.
    const Case cases[] = {
        {KROLIB_UI_WINDOW_X1_25, Accepts, {800, 500}, KROLIB_UI_WINDOW_X1_25, true},
        {KROLIB_UI_WINDOW_X1_6, Accepts, {1024, 640}, KROLIB_UI_WINDOW_X1_6, true},
        {KROLIB_UI_WINDOW_X1_6, Refuses, {640, 400}, KROLIB_UI_WINDOW_X1, true},
        {KROLIB_UI_WINDOW_X1_25, Absent, {640, 400}, KROLIB_UI_WINDOW_X1, false},
    };
    for (const Case& c : cases) {
        // Each row needs a fresh form. A mode accepted in one row would already be checked in the
        // next, and choosing a checked mode sends nothing.
        TearDown();
        SetUp();
        if (c.host != Absent)
            Attach({0});
        Answer(c.host == Refuses ? KROLIB_FAILED : KROLIB_OK);
        Choose(c.type);
        // The size and the mark must agree after each answer: both move when the host accepts, and
        // both stay at x1 otherwise.
        EXPECT_EQ(Form().size(), ClientFor(c.picture.width(), c.picture.height()));
        EXPECT_EQ(Form().WindowType(), c.mark);
        EXPECT_EQ(Commands().size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(Commands()[0], Command(KROLIB_UI_MENU_WINDOW, c.type));
        }
    }
}

TEST_F(DisplayModes, AlreadyCheckedModeSendsNothing) {
    Attach({0});
    // The mark is set from the host's side, without a command, so that the player's choice below
    // meets an item that is already checked.
    Form().CheckMenuMark(KROLIB_UI_MENU_WINDOW, KROLIB_UI_WINDOW_X1_25);
    const QSize before = Form().size();
    Form().WindowSVGAMenuItem->trigger();
    EXPECT_TRUE(Commands().empty());
    // The host's mark did not resize or change the ratio.
    EXPECT_EQ(Form().size(), before);
    EXPECT_EQ(Form().Game.Ratio, 1.0f);
}

TEST_F(DisplayModes, FullScreenByHostAnswer) {
    struct Case {
        bool attached;
        KROLIB_RESULT answer;
        bool fullPresentation;
        bool marked;
    };
    // An attached host is enough to switch the presentation, even if it answers with a failure;
    // only the mark depends on its answer. Without a host nothing changes.
    const Case cases[] = {{true, KROLIB_OK, true, true},
                          {true, KROLIB_FAILED, true, false},
                          {false, KROLIB_OK, false, false}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        if (c.attached)
            Attach({0});
        Answer(c.answer);
        // Starting from a marked x1.6 makes the effect on the window type visible: it falls back
        // to x1 when full screen is marked and survives the other two outcomes.
        Form().CheckMenuMark(KROLIB_UI_MENU_WINDOW, KROLIB_UI_WINDOW_X1_6);
        Form().FullScreenMenuItem_Click();
        EXPECT_EQ(Form().IsFullScreen(), c.marked);
        EXPECT_EQ(Form().WindowType(), c.marked ? KROLIB_UI_WINDOW_X1 : KROLIB_UI_WINDOW_X1_6);
        EXPECT_EQ(Form().windowFlags().testFlag(Qt::FramelessWindowHint), c.fullPresentation);
        EXPECT_EQ(Form().windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.fullPresentation);
        EXPECT_EQ(Form().MainMenu->isHidden(), c.fullPresentation);
    }
}

TEST_F(DisplayModes, FullScreenAndBackRestoresPlacement) {
    Attach({0});
    Form().move(40, 30);
    Form().ShowForm();
    // Read back instead of assumed to be (40, 30): move() places the frame, while geometry()
    // leaves the frame out. It must be read before full screen moves the window.
    const QPoint placed = Form().geometry().topLeft();
    Form().FullScreenMenuItem_Click();
    EXPECT_EQ(Form().geometry().topLeft(), QPoint(0, 0));
    KROLIB_UI_RECT rect{};
    ASSERT_TRUE(Form().GetGameViewRect(&rect));
    // The bars are hidden in full screen, so the whole client is available to the letter box.
    const ViewRect expected = geometry::LetterBoxed(Form().size(), {640, 400});
    EXPECT_EQ((ViewRect{rect.left, rect.top, rect.right, rect.bottom}), expected);

    // Choosing a window size is also the way out of full screen: one command restores the frame,
    // the bars and the old position and applies the new size.
    Form().WindowXGAMenuItem->trigger();
    EXPECT_FALSE(Form().IsFullScreen());
    EXPECT_EQ(Form().WindowType(), KROLIB_UI_WINDOW_X1_6);
    EXPECT_EQ(Form().geometry().topLeft(), placed);
    EXPECT_EQ(Form().size(), ClientFor(1024, 640));
    EXPECT_FALSE(Form().MainMenu->isHidden());
    EXPECT_FALSE(Form().MainStatus->isHidden());
    // The frame is sizable from now on.
    EXPECT_NE(Form().minimumSize(), Form().maximumSize());
}

TEST_F(DisplayModes, WindowRectangleLiesBetweenTheBars) {
    // The second picture is smaller than the first, so the rectangle has to follow a shrinking
    // window as well.
    for (QSize picture : {QSize(640, 400), QSize(320, 200)}) {
        Form().SetGameViewSize(picture.width(), picture.height());
        KROLIB_UI_RECT rect{};
        ASSERT_TRUE(Form().GetGameViewRect(&rect));
        EXPECT_EQ(rect.left, 0);
        EXPECT_EQ(rect.top, Form().MenuHeight() + Form().DriveToolHeight());
        EXPECT_EQ(rect.right, picture.width());
        // The bottom edge is exclusive: subtracting the top gives the height without adding one.
        EXPECT_EQ(rect.bottom - rect.top, picture.height());
    }
    EXPECT_FALSE(Form().GetGameViewRect(nullptr));
}

// A picture narrower than the menu bar wraps the bar onto two rows; the picture keeps its size
// and the rectangle is where the game view really is.
TEST_F(DisplayModes, NarrowPictureKeepsItsHeightUnderAWrappedMenu) {
    // The hidden round comes first because the window stays shown once ShowForm has run.
    for (bool shown : {false, true}) {
        if (shown)
            Form().ShowForm();
        // Starting from the wide picture makes the next call a real change in both rounds; the
        // second round would otherwise begin at 240 x 150 already.
        Form().SetGameViewSize(640, 400);
        Form().SetGameViewSize(240, 150);
        // Layout work that is still queued has to finish before the positions are compared.
        QCoreApplication::processEvents();
        KROLIB_UI_RECT rect{};
        ASSERT_TRUE(Form().GetGameViewRect(&rect));
        // The expected top is the widget's own position, so the check holds for however many rows
        // the menu bar takes.
        EXPECT_EQ(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
                  QRect(0, Form().GameView->y(), 240, 150))
            << shown;
        EXPECT_EQ(Form().GameView->size(), QSize(240, 150)) << shown;
    }
}

TEST_F(DisplayModes, HostMarkedFullScreenLetterBoxesTheWindow) {
    // The mark alone switches the rule: the rectangle is letter-boxed in the window's current
    // size, with no bar heights taken off.
    Form().CheckMenuMark(KROLIB_UI_MENU_FULLSCREEN);
    KROLIB_UI_RECT rect{};
    ASSERT_TRUE(Form().GetGameViewRect(&rect));
    const ViewRect expected = geometry::LetterBoxed(Form().size(), {640, 400});
    EXPECT_EQ((ViewRect{rect.left, rect.top, rect.right, rect.bottom}), expected);
}

TEST_F(DisplayModes, GameViewSizeFollowsTheRatio) {
    struct Case {
        int w, h;
        bool accepted;
    };
    // Zero or less in either dimension is refused and leaves the window as it was. The accepted
    // 641 x 401 is magnified by 1.6 and cut to 1025 x 641.
    const Case cases[] = {
        {640, 0, false}, {0, 400, false}, {-640, 400, false}, {640, -1, false}, {641, 401, true}};
    Attach({0});
    Form().WindowXGAMenuItem->trigger();
    for (const Case& c : cases) {
        const QSize before = Form().size();
        EXPECT_EQ(Form().SetGameViewSize(c.w, c.h), c.accepted);
        EXPECT_EQ(Form().size(), c.accepted ? ClientFor(1025, 641) : before);
    }
    // Alt+Enter's way back from full screen lands on x1 whatever was used before.
    Form().FullScreenMenuItem_Click();
    Form().WindowVGAMenuItem->trigger();
    // Coming back to exactly 641 x 401 shows that the form keeps the unscaled size; it could not
    // be regained from the cut 1025 x 641.
    EXPECT_EQ(Form().size(), ClientFor(641, 401));
}

TEST_F(DisplayModes, GameViewSizeInFullScreenStaysFrameless) {
    Attach({0});
    Form().FullScreenMenuItem_Click();
    EXPECT_TRUE(Form().SetGameViewSize(640, 480));
    // The window takes the picture plus the height of the bars, even though full screen hides the
    // menu. Its place and its frameless style must survive that resize.
    EXPECT_EQ(Form().size(), ClientFor(640, 480));
    EXPECT_EQ(Form().geometry().topLeft(), QPoint(0, 0));
    EXPECT_TRUE(Form().windowFlags().testFlag(Qt::FramelessWindowHint));
}

// One notification per change, raised while the window is hidden too, and consistent with what
// the host reads back from inside the callback.
TEST_F(DisplayModes, GeometryNotificationsOnePerChange) {
    // Geometry events arrive at slot 3. Slot 0 is needed too, because the full-screen command
    // below does nothing without a host there.
    Attach({0, 3});
    std::vector<KROLIB_UI_RECT> seen;
    // Reads the rectangle while the notification is still running, which proves that the new size
    // is in force before the host hears of it.
    DuringCallback([&](const Event& e) {
        if (e.code != KROLIB_UI_EVENT_GEOMETRY || e.a1 != KROLIB_UI_GEOMETRY_CLIENT_SIZE)
            return;
        KROLIB_UI_RECT rect{};
        EXPECT_EQ(KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW,
                                  reinterpret_cast<void*>(KROLIB_UI_WINDOW_GAMEVIEW_RECT), &rect,
                                  nullptr),
                  KROLIB_OK);
        seen.push_back(rect);
    });
    // Returns the geometry events since the last call and empties the whole record. It has to run
    // after each step, or events of one step would count towards the next.
    const auto geometryEvents = [&] {
        std::vector<Event> out;
        for (const Event& e : Events())
            if (e.code == KROLIB_UI_EVENT_GEOMETRY)
                out.push_back(e);
        ClearEvents();
        return out;
    };

    // Goes through the exported call, which carries the width and the height as numbers in pointer
    // arguments.
    ASSERT_EQ(KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW,
                              reinterpret_cast<void*>(KROLIB_UI_WINDOW_GAMEVIEW_SIZE),
                              reinterpret_cast<void*>(560), reinterpret_cast<void*>(350)),
              KROLIB_OK);
    EXPECT_EQ(geometryEvents(), std::vector<Event>{Geometry(KROLIB_UI_GEOMETRY_CLIENT_SIZE)});
    // Has to stop the test on failure, because seen[0] is read next.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].right, 560);
    EXPECT_EQ(seen[0].bottom - seen[0].top, 350);

    // The same size again changes nothing and reports nothing.
    Form().SetGameViewSize(560, 350);
    EXPECT_TRUE(geometryEvents().empty());

    Form().FullScreenMenuItem_Click(); // moves to (0, 0) and takes the screen size
    EXPECT_EQ(geometryEvents(), (std::vector<Event>{Geometry(KROLIB_UI_GEOMETRY_MOVED),
                                                    Geometry(KROLIB_UI_GEOMETRY_CLIENT_SIZE)}));

    // Showing the window after the change must not report its place and size a second time.
    Form().ShowForm();
    QCoreApplication::processEvents();
    EXPECT_TRUE(geometryEvents().empty());
    Form().WindowVGAMenuItem->trigger();
    QCoreApplication::processEvents();
    const std::vector<Event> back = geometryEvents();
    // Once the window is visible only the number of notifications is checked, not their order: one
    // for the move and one for the size.
    EXPECT_EQ(std::count(back.begin(), back.end(), Geometry(KROLIB_UI_GEOMETRY_MOVED)), 1);
    EXPECT_EQ(std::count(back.begin(), back.end(), Geometry(KROLIB_UI_GEOMETRY_CLIENT_SIZE)), 1);
}

TEST_F(DisplayModes, ResizeFromInsideTheCallbackIsReportedOnce) {
    Attach({3});
    bool resizedAgain = false;
    DuringCallback([&](const Event& e) {
        if (e.code == KROLIB_UI_EVENT_GEOMETRY && !resizedAgain) {
            // Set before the nested resize, because that call raises its own notification and
            // enters this lambda again.
            resizedAgain = true;
            Form().SetGameViewSize(300, 200);
        }
    });
    Form().SetGameViewSize(320, 200);
    // Two changes give two events: the outer call must not add a third one when the callback
    // returns. The size set inside the callback is the one that stays.
    EXPECT_EQ(Events(), (std::vector<Event>{Geometry(KROLIB_UI_GEOMETRY_CLIENT_SIZE),
                                            Geometry(KROLIB_UI_GEOMETRY_CLIENT_SIZE)}));
    EXPECT_EQ(Form().size(), ClientFor(300, 200));
}

} // namespace
} // namespace kroui::test
