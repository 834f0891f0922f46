// SPDX-License-Identifier: MIT
// The host's messages to the player: one line of plain text in the free part of the bars, for a
// few seconds, replaced by the next, and what a screen reader hears of it.
#include "api/config_dispatch.h"
#include "mainwindow/host_message.h"
#include "mainwindow/main_form.h"
#include "settings/env_config.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>

namespace kroui {
namespace {

void* Arg(std::intptr_t value) {
    return reinterpret_cast<void*>(value);
}

TEST(MessageText, OneLineOfAtMostTheLimit) {
    const QString limit(MessageMaxCharacters, QLatin1Char('a'));
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two code units
    const QString accented = QStringLiteral("e\u0301");         // e and its combining accent
    struct Case {
        const char* what;
        QString in, out;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("データ 3 にセーブしました"),
         QStringLiteral("データ 3 にセーブしました")},
        {"line breaks and tabs", QStringLiteral("a\nb\tc\r\nd"), QStringLiteral("a b c  d")},
        {"blanks around", QStringLiteral("  \n saved \t"), QStringLiteral("saved")},
        {"only blanks", QStringLiteral(" \n\t "), QString()},
        {"exactly the limit", limit, limit},
        {"one past the limit", limit + QLatin1Char('b'),
         limit.left(MessageMaxCharacters - 1) + QStringLiteral("…")},
        {"a pair across the cut", QString(MessageMaxCharacters - 2, QLatin1Char('a')) + face + face,
         QString(MessageMaxCharacters - 2, QLatin1Char('a')) + QStringLiteral("…")},
        {"a mark across the cut",
         QString(MessageMaxCharacters - 2, QLatin1Char('a')) + accented + QStringLiteral("zz"),
         QString(MessageMaxCharacters - 2, QLatin1Char('a')) + QStringLiteral("…")},
    };
    for (const Case& c : cases) {
        const QString out = MessageText(c.in);
        EXPECT_EQ(out, c.out) << c.what;
        EXPECT_LE(out.size(), MessageMaxCharacters) << c.what;
    }
}

class HostMessages : public ::testing::Test {
protected:
    KROLIB_RESULT Say(const char* text) {
        return SetConfig(store, main, KROLIB_UI_CONFIG_WINDOW, Arg(KROLIB_UI_WINDOW_MESSAGE),
                         const_cast<char*>(text), nullptr);
    }
    QString InStatusBar() const { return main.MiscStatus->text(); }
    QString InDriveBar() const { return main.DriveMessage->text(); }

    EnvConfig store;
    MainForm main{store};
};

TEST_F(HostMessages, TheStatusBarShowsTheLatestMessage) {
    EXPECT_EQ(InStatusBar(), QString());
    ASSERT_EQ(Say("データ 3 にセーブしました"), KROLIB_OK);
    EXPECT_EQ(InStatusBar(), QStringLiteral("データ 3 にセーブしました"));
    EXPECT_EQ(InDriveBar(), QString());
    ASSERT_EQ(Say("セーブできません: ディスクの空きがありません"), KROLIB_OK);
    EXPECT_EQ(InStatusBar(), QStringLiteral("セーブできません: ディスクの空きがありません"));
    // NULL is refused and keeps what is shown; an empty text takes it away.
    EXPECT_EQ(Say(nullptr), KROLIB_FAILED);
    EXPECT_EQ(InStatusBar(), QStringLiteral("セーブできません: ディスクの空きがありません"));
    EXPECT_EQ(Say(""), KROLIB_OK);
    EXPECT_EQ(InStatusBar(), QString());
    // Only set: there is nothing to read back.
    EXPECT_EQ(GetConfig(store, main, KROLIB_UI_CONFIG_WINDOW, Arg(KROLIB_UI_WINDOW_MESSAGE), &store,
                        nullptr),
              KROLIB_FAILED);
}

TEST_F(HostMessages, HostTextIsPlainAndNeverWidensTheWindow) {
    main.ShowForm();
    const QSize before = main.size();
    ASSERT_EQ(Say("<b>bold</b> <img src=x>"), KROLIB_OK);
    EXPECT_EQ(main.MiscStatus->textFormat(), Qt::PlainText);
    EXPECT_EQ(InStatusBar(), QStringLiteral("<b>bold</b> <img src=x>"));
    const std::string wide(10000, 'W');
    ASSERT_EQ(Say(wide.c_str()), KROLIB_OK);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.size(), before);
    EXPECT_EQ(InStatusBar().size(), MessageMaxCharacters);
    // The indicators keep their room at the right end.
    EXPECT_LE(main.MiscStatus->geometry().right(),
              main.PauseLabel->mapTo(main.MainStatus, QPoint()).x());
}

TEST_F(HostMessages, InFullScreenTheDriveBarShowsIt) {
    main.ShowForm();
    ASSERT_EQ(Say("静止画を保存しました"), KROLIB_OK);
    main.EnterFullScreen();
    EXPECT_FALSE(main.MainStatus->isVisible());
    EXPECT_EQ(InDriveBar(), QStringLiteral("静止画を保存しました"));
    EXPECT_EQ(InStatusBar(), QString());
    ASSERT_EQ(Say("ロードしました"), KROLIB_OK);
    EXPECT_EQ(InDriveBar(), QStringLiteral("ロードしました"));
    main.EnterWindowed();
    EXPECT_EQ(InStatusBar(), QStringLiteral("ロードしました"));
    EXPECT_EQ(InDriveBar(), QString());
}

TEST_F(HostMessages, AScreenReaderReadsTheMessage) {
    main.ShowForm();
    ASSERT_EQ(Say("データ 1 をロードしました"), KROLIB_OK);
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(main.MiscStatus);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->role(), QAccessible::StaticText);
    EXPECT_EQ(label->text(QAccessible::Name), QStringLiteral("データ 1 をロードしました"));
    EXPECT_EQ(label->text(QAccessible::Description), QStringLiteral("お知らせ"));
    EXPECT_FALSE(label->state().invisible);
}

// The few seconds, shortened: each message starts them anew and takes itself away after them.
// Only lower bounds on the time: a busy machine makes it longer, never shorter.
TEST(HostMessageTimer, EachMessageLastsItsOwnFewSeconds) {
    QStatusBar bar;
    QLabel inStatus(&bar), inDrive;
    constexpr int shown = 400;
    HostMessage message(&bar, &inStatus, &inDrive, shown);
    bar.show();
    message.Show(QStringLiteral("first"));
    QTest::qWait(shown / 2);
    QElapsedTimer since;
    since.start();
    message.Show(QStringLiteral("second"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return inStatus.text().isEmpty(); }, shown * 20));
    // Coarse timers may fire a little early; the first message's end would come at half.
    EXPECT_GE(since.elapsed(), shown * 9 / 10) << "the first message's time ended the second";
    EXPECT_EQ(message.Text(), QString());
}

} // namespace
} // namespace kroui
