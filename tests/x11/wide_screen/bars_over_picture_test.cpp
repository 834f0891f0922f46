// SPDX-License-Identifier: MIT
// Full screen on a 16:9 screen: the letter-boxed picture reaches the top edge, and the host draws
// it into a child window of its own, as the demo does. The bars that appear at the top edge must
// still be seen and reached above it.
#include "mainwindow/main_form.h"
#include "unit/support/host_recorder.h"
#include "x11/support/real_display.h"

extern "C" {
#include "test_picture.h"
}

#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QToolBar>
#include <gtest/gtest.h>

namespace kroui::test {
namespace {

class BarsOverPicture : public HostRecorder {
protected:
    void TearDown() override {
        test_picture_close(m_Picture);
        HostRecorder::TearDown();
    }

    // What the screen shows at `at` (global coordinates).
    static QRgb ScreenPixel(QPoint at) {
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, at.x(), at.y(), 1, 1)
            .toImage()
            .pixel(0, 0);
    }

    TestPicture* m_Picture = nullptr;
};

TEST_F(BarsOverPicture, BarsAtTheTopEdgeShowAboveTheHostsWindow) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1920, 1080))
        << "run on the 1920x1080 server";
    Attach({0, 1, 3});
    Form().ShowForm();
    Form().activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return Form().isActiveWindow(); }));
    Form().FullScreenMenuItem_Click();
    ASSERT_TRUE(WaitUntil([&] { return Form().geometry() == QRect(0, 0, 1920, 1080); }));
    KROLIB_UI_RECT view{};
    ASSERT_TRUE(Form().GetGameViewRect(&view));
    ASSERT_EQ(view.top, 0); // the picture reaches the top edge
    m_Picture = test_picture_open(Form().WindowHandle());
    ASSERT_NE(m_Picture, nullptr);
    test_picture_place(m_Picture, &view);
    test_picture_draw(m_Picture, 0);
    Settle();

    // The pointer reaches the top edge over the picture.
    const int middle = (view.left + view.right) / 2;
    XDo({"mousemove", QString::number(middle), "300"});
    Settle();
    XDo({"mousemove", QString::number(middle), "1"});
    ASSERT_TRUE(WaitUntil([&] { return Form().MainMenu->isVisible(); }));
    test_picture_draw(m_Picture, 1); // the host keeps drawing
    Settle(300);

    // On the screen, the bars read as they draw themselves, over the picture.
    struct Probe {
        QWidget* bar;
        QPoint at; // in the bar
    };
    QMenuBar* menu = Form().MainMenu;
    const QRect free(menu->actionGeometry(Form().QuickLoadMenuItem->menuAction()).topRight(),
                     menu->actionGeometry(Form().PauseMenuItem).bottomLeft());
    const Probe probes[] = {
        {menu, menu->actionGeometry(Form().QuickLoadMenuItem->menuAction()).center()},
        {menu, free.center()},
        {Form().DriveTool, Form().DriveTool->mapFromGlobal(
                               Form().Drive1List->mapToGlobal(Form().Drive1List->rect().center()))},
        {Form().DriveTool, QPoint(middle, Form().DriveTool->height() / 2)},
    };
    for (const Probe& probe : probes) {
        const QRgb drawn = probe.bar->grab().toImage().pixel(probe.at);
        const QPoint global = probe.bar->mapToGlobal(probe.at);
        ASSERT_GE(global.x(), view.left); // over the picture
        EXPECT_EQ(ScreenPixel(global), drawn)
            << probe.bar->objectName().toStdString() << " at " << global.x() << "," << global.y();
    }
}

} // namespace
} // namespace kroui::test
