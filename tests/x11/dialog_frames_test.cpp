// SPDX-License-Identifier: MIT
// What the dialogs ask of the window manager: a fixed-size frame with a close box only.
#include "api/ui.h"
#include "platform/message_box.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_form.h"
#include "settingsdialog/ss_config_form.h"
#include "x11/support/real_display.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace kroui::test {
namespace {

// The published bits of _MOTIF_WM_HINTS.
constexpr unsigned long FuncResize = 1ul << 1, FuncMove = 1ul << 2, FuncMinimize = 1ul << 3,
                        FuncMaximize = 1ul << 4, FuncClose = 1ul << 5;
constexpr unsigned long DecorAll = 1ul << 0, DecorResize = 1ul << 2, DecorTitle = 1ul << 3,
                        DecorMenu = 1ul << 4, DecorMinimize = 1ul << 5, DecorMaximize = 1ul << 6;

void ExpectCloseBoxOnly(QWidget& window) {
    const WId id = window.winId();
    const std::vector<unsigned long> motif = WindowProperty(id, "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u);
    const unsigned long functions = motif[1], decorations = motif[2];
    EXPECT_EQ(functions & (FuncMove | FuncClose), FuncMove | FuncClose) << std::hex << functions;
    EXPECT_EQ(functions & (FuncResize | FuncMinimize | FuncMaximize), 0u) << std::hex << functions;
    EXPECT_TRUE(decorations & DecorTitle) << std::hex << decorations;
    EXPECT_EQ(decorations & (DecorAll | DecorResize | DecorMenu | DecorMinimize | DecorMaximize),
              0u)
        << std::hex << decorations;
    // What the window manager then offers.
    QStringList actions;
    EXPECT_TRUE(WaitUntil([&] {
        actions = AtomNames(id, "_NET_WM_ALLOWED_ACTIONS");
        return !actions.isEmpty();
    }));
    const std::string all = actions.join(' ').toStdString();
    for (const char* offered : {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE"})
        EXPECT_TRUE(actions.contains(QLatin1String(offered))) << offered << " not in " << all;
    // Openbox offers minimising and draws its title buttons by its own policy, whatever the
    // hints say; resizing and maximising follow the hints and the fixed size.
    for (const char* refused :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_FALSE(actions.contains(QLatin1String(refused))) << refused << " in " << all;
}

// Each dialog as the player meets it: modal, over the window that owns it.
class DialogFrames : public ::testing::Test {
protected:
    void SetUp() override {
        m_Config = std::make_unique<EnvConfig>();
        UI::Config = m_Config.get();
        m_Owner.resize(300, 200);
        m_Owner.show();
        ASSERT_TRUE(WaitUntil([&] { return m_Owner.isVisible(); }));
    }
    void TearDown() override { UI::Config = nullptr; }

    // Checks `window` once it is shown by `open`, then closes it with `close`.
    void CheckWhileOpen(const std::function<QWidget*()>& find, const std::function<void()>& open) {
        bool checked = false;
        QTimer::singleShot(0, [&] {
            QWidget* window = nullptr;
            ASSERT_TRUE(WaitUntil([&] {
                window = find();
                return window != nullptr && window->isVisible();
            }));
            Settle();
            ExpectCloseBoxOnly(*window);
            checked = true;
            window->close();
        });
        open();
        EXPECT_TRUE(checked);
    }

    std::unique_ptr<EnvConfig> m_Config;
    QWidget m_Owner;
};

QWidget* ModalWindow() {
    return QApplication::activeModalWidget();
}

TEST_F(DialogFrames, StillImageOptions) {
    SSConfigForm form(&m_Owner);
    CheckWhileOpen(ModalWindow, [&] { form.exec(); });
}

TEST_F(DialogFrames, Settings) {
    EnvConfigForm form(&m_Owner, *m_Config);
    CheckWhileOpen(ModalWindow, [&] { form.exec(); });
}

TEST_F(DialogFrames, MessageBox) {
    CheckWhileOpen(ModalWindow, [&] {
        platform::AskYesNo(&m_Owner, QStringLiteral("ゲームを終了します"), QStringLiteral("終了"));
    });
}

} // namespace
} // namespace kroui::test
