// SPDX-License-Identifier: MIT
// A screen lower than the settings dialog: the whole window, frame included, fits on it.
#include "mainwindow/main_form.h"
#include "unit/support/host_recorder.h"
#include "x11/support/dialog_frame.h"
#include "x11/support/real_display.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace kroui::test {
namespace {

using SmallScreen = HostRecorder;

TEST_F(SmallScreen, SettingsDialogFitsWithItsFrame) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(screen.size(), QSize(800, 420)) << "run on the 800x420 server";
    Form().ShowForm();
    // The window manager has framed the main window, as it has by the time a player opens it.
    ASSERT_TRUE(WaitUntil([&] { return Form().frameGeometry() != Form().geometry(); }));
    const OpenedDialog dialog = OpenSettingsDialog(Form());
    EXPECT_TRUE(screen.contains(dialog.frame))
        << dialog.frame.x() << "," << dialog.frame.y() << " " << dialog.frame.width() << "x"
        << dialog.frame.height();
    EXPECT_GT(dialog.frame.top(), dialog.client.top() - 40); // a title bar, not a guess
    EXPECT_LT(dialog.frame.top(), dialog.client.top());
    EXPECT_EQ(dialog.frame.height(), 420);
    EXPECT_TRUE(dialog.scrolls);
}

} // namespace
} // namespace kroui::test
