// SPDX-License-Identifier: MIT
// A host that tears the library down from inside its own callbacks or while one of our dialogs
// runs its loop: the teardown waits until our handlers have returned (run under ASan, a use of a
// freed window shows up here).
#include "api/ui.h"
#include "mainwindow/main_form.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_form.h"
#include "unit/support/host_recorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <functional>

namespace kroui::test {
namespace {

// Polls the active modal widget until the action says it is done with it, or the window goes.
void WhenModal(std::function<bool(QWidget*)> action) {
    // Owned by the main window, so a poll that never finds its dialog goes away with the window
    // instead of firing into a later case.
    auto* timer = new QTimer(UI::Main);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !action(modal))
            return;
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

// Opens the settings dialog and applies once with the MIDI source switched, which also asks for
// a sound re-initialisation.
void ApplyInSettingsDialog(MainForm& form) {
    // Armed first because EnvConfigMenuItem_Click returns only once the dialog has closed; the
    // lambda then runs from the dialog's own loop.
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<EnvConfigForm*>(modal);
        if (dialog == nullptr)
            return false;
        // Flipped rather than set, so Apply finds a change whatever the box showed before.
        dialog->SoundSourceMidiCheckBox->setChecked(!dialog->SoundSourceMidiCheckBox->isChecked());
        dialog->ApplyButton->click();
        // Still open when the host did not tear down.
        if (dialog->isVisible())
            dialog->CancelButton->click();
        return true;
    });
    form.EnvConfigMenuItem_Click();
}

void AnswerBox(QMessageBox::StandardButton button) {
    WhenModal([button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr)
            return false;
        box->button(button)->click();
        return true;
    });
}

// The code is compared too, because a1 holds a sub-code only in command events and another kind of
// event may carry the same number there.
bool IsCommand(const Event& e, int sub) {
    return e.code == KROLIB_UI_EVENT_COMMAND && e.a1 == sub;
}

bool WaitForTeardown() {
    QElapsedTimer clock;
    clock.start();
    // Both pointers must become null, which takes turns of the event loop after a deferred
    // teardown. The limit of five seconds turns a teardown that never happens into a false result,
    // not a hang.
    while ((UI::Main != nullptr || UI::Config != nullptr) && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // A confirmed quit leaves Qt's quit mark set, which would end every later nested loop at
    // once; a host's exec() clears it, so run one.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    return UI::Main == nullptr && UI::Config == nullptr;
}

// One way to make the library call the host: trigger acts as the user or host would, and
// tearsDownOn picks the event during which the hook calls KROUI_Term. Cases can share a trigger
// and differ only in that event.
struct Case {
    const char* name;
    std::function<void(MainForm&)> trigger;
    std::function<bool(const Event&)> tearsDownOn;
};

using TermFromCallback = HostRecorder;

// Each case restarts the library, tears it down in the middle of the chosen event, waits for the
// deferred disposal and then starts it again. Calls made from inside the callback must see a
// library that is already closed, while the objects its handlers still use stay alive until those
// handlers return.
TEST_F(TermFromCallback, EveryKindOfCallbackDefersTheTeardown) {
    const Case cases[] = {
        {"pause command", [](MainForm& f) { f.PauseMenuItem_Click(); },
         [](const Event& e) { return IsCommand(e, KROLIB_UI_MENU_PAUSE); }},
        {"speed command", [](MainForm& f) { f.GSpeedX2MenuItem->trigger(); },
         [](const Event& e) { return IsCommand(e, KROLIB_UI_MENU_GAMESPEED); }},
        {"window size command", [](MainForm& f) { f.WindowSVGAMenuItem->trigger(); },
         [](const Event& e) { return IsCommand(e, KROLIB_UI_MENU_WINDOW); }},
        {"geometry after a window size", [](MainForm& f) { f.WindowSVGAMenuItem->trigger(); },
         [](const Event& e) { return e.code == KROLIB_UI_EVENT_GEOMETRY; }},
        {"geometry inside the host's own call",
         [](MainForm&) {
             // Here the event comes up while the host is itself inside KROUI_SetConfig, so the
             // teardown must wait for that call to return as well.
             KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW,
                             reinterpret_cast<void*>(KROLIB_UI_WINDOW_GAMEVIEW_SIZE),
                             reinterpret_cast<void*>(320), reinterpret_cast<void*>(200));
         },
         [](const Event& e) { return e.code == KROLIB_UI_EVENT_GEOMETRY; }},
        {"disk chosen",
         [](MainForm& f) {
             const char* titles[] = {"A", "B", nullptr};
             f.SetDriveList(0, titles);
             f.Drive1List->setCurrentIndex(1);
         },
         [](const Event& e) { return e.code == KROLIB_UI_EVENT_DISK; }},
        {"status click", [](MainForm& f) { f.CapsStatus_Click(); },
         [](const Event& e) { return e.code == KROLIB_UI_EVENT_STATUS_CLICK; }},
        {"configuration changed in the settings dialog", ApplyInSettingsDialog,
         [](const Event& e) { return e.code == KROLIB_UI_EVENT_CONFIG; }},
        {"sound re-initialisation", ApplyInSettingsDialog,
         [](const Event& e) { return e.code == KROLIB_UI_EVENT_SOUND_REINIT; }},
        {"automatic pause before the settings dialog", ApplyInSettingsDialog,
         [](const Event& e) { return IsCommand(e, KROLIB_UI_MENU_PAUSE); }},
        {"reset confirmed in its box",
         [](MainForm& f) {
             // The answer is armed before the click handler starts, since that handler waits in
             // the box's loop. The command follows the Yes, so the teardown happens with the
             // handler still on the stack.
             AnswerBox(QMessageBox::Yes);
             f.RestartMenuItem_Click();
         },
         [](const Event& e) { return IsCommand(e, KROLIB_UI_MENU_RESET); }},
        {"quit confirmed in its box",
         [](MainForm& f) {
             AnswerBox(QMessageBox::Yes);
             f.MainForm_Closing();
         },
         [](const Event& e) { return IsCommand(e, KROLIB_UI_MENU_QUIT); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Attach();
        KROUI_SetConfig(KROLIB_UI_CONFIG_SYSTEM,
                        reinterpret_cast<void*>(KROLIB_UI_SYSTEM_BACKGROUND_RUN),
                        reinterpret_cast<void*>(1), nullptr);
        // Holds -1 until the teardown, then the ordinal number of the event it happened in. If a
        // case tears down in its second event, this becomes 2 and eventsSeen must still be 2 once
        // the trigger returns.
        int tornDownAt = -1;
        int eventsSeen = 0;
        DuringCallback([&](const Event& e) {
            ++eventsSeen;
            if (tornDownAt >= 0) {
                ADD_FAILURE() << "called back after the teardown";
                return;
            }
            if (!c.tearsDownOn(e))
                return;
            // Noted before KROUI_Term is called, so an event raised by the teardown itself is
            // reported as a late one.
            tornDownAt = eventsSeen;
            EXPECT_EQ(KROUI_Init(), KROLIB_FAILED) << "init inside a callback";
            EXPECT_EQ(KROUI_Term(), KROLIB_OK);
            EXPECT_EQ(KROUI_Term(), KROLIB_OK) << "a second teardown";
            std::intptr_t handle = 0;
            // The window object still exists at this point, yet reading and writing the
            // configuration must already fail.
            EXPECT_EQ(KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW, nullptr, &handle, nullptr),
                      KROLIB_FAILED);
            EXPECT_EQ(KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW,
                                      reinterpret_cast<void*>(KROLIB_UI_WINDOW_HIDE), nullptr,
                                      nullptr),
                      KROLIB_FAILED);
            EXPECT_EQ(KROUI_Init(), KROLIB_FAILED) << "init after the teardown, still inside";
        });
        c.trigger(Form());
        // Nothing was torn down, so waiting would only use up the five seconds; the next case
        // begins with a restart of its own.
        if (tornDownAt < 0) {
            ADD_FAILURE() << "the event never came";
            continue;
        }
        EXPECT_EQ(eventsSeen, tornDownAt) << "events after the teardown";
        EXPECT_TRUE(WaitForTeardown());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The hook refers to this pass's locals and reports any event after the teardown, so it
        // has to go before the new window raises its first events.
        DuringCallback(nullptr);
        // A fresh start works and calls back again.
        ASSERT_EQ(KROUI_Init(), KROLIB_OK);
        ClearEvents();
        Form().GSpeedX4MenuItem->trigger();
        // No Attach came after the restart: the slots keep their functions through KROUI_Term and
        // KROUI_Init. The X4 item sends value 3.
        EXPECT_EQ(Commands(), std::vector<Event>{Command(KROLIB_UI_MENU_GAMESPEED, 3)});
    }
}

// Not a callback: the host's own timer fires while one of our dialogs runs its loop.
TEST_F(TermFromCallback, TeardownWhileADialogLoopRunsEndsTheLoops) {
    const struct {
        const char* name;
        std::function<void(MainForm&)> open;
        const char* innermost; // class of the dialog on top when the host tears down
    } cases[] = {
        {"quit box", [](MainForm& f) { f.MainForm_Closing(); }, "QMessageBox"},
        {"reset box", [](MainForm& f) { f.RestartMenuItem_Click(); }, "QMessageBox"},
        {"settings dialog", [](MainForm& f) { f.EnvConfigMenuItem_Click(); },
         "kroui::EnvConfigForm"},
        {"still-image dialog over the settings dialog",
         [](MainForm& f) {
             // The click opens the second dialog and stays in its loop, so two modal loops are
             // nested when the other poll, set up by the test body, finds SSConfigForm on top.
             WhenModal([](QWidget* modal) {
                 auto* dialog = qobject_cast<EnvConfigForm*>(modal);
                 if (dialog == nullptr)
                     return false;
                 dialog->ScreenCaptureConfigButton->click();
                 return true;
             });
             f.EnvConfigMenuItem_Click();
         },
         "kroui::SSConfigForm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Attach();
        bool tornDown = false;
        DuringCallback([&tornDown](const Event&) {
            EXPECT_FALSE(tornDown) << "called back after the teardown";
        });
        WhenModal([&tornDown, &c](QWidget* modal) {
            if (!modal->inherits(c.innermost))
                return false;
            tornDown = true;
            EXPECT_EQ(KROUI_Term(), KROLIB_OK);
            return true;
        });
        c.open(Form());
        // The open call returns only when the loops it started have ended. No box or dialog is
        // answered here, so the teardown must have ended them.
        EXPECT_TRUE(tornDown);
        EXPECT_TRUE(WaitForTeardown());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        DuringCallback(nullptr);
        ASSERT_EQ(KROUI_Init(), KROLIB_OK);
    }
}

TEST_F(TermFromCallback, TermAgainOutsideTheHandlersDisposesAtOnce) {
    Attach({0});
    DuringCallback([](const Event&) { KROUI_Term(); });
    Form().GSpeedX2MenuItem->trigger();
    EXPECT_NE(UI::Main, nullptr) << "still in use by the handler until the loop runs";
    // No handler is running now, so this call disposes directly: the pointers are null below
    // without a turn of the event loop.
    EXPECT_EQ(KROUI_Term(), KROLIB_OK);
    EXPECT_EQ(UI::Main, nullptr);
    EXPECT_EQ(UI::Config, nullptr);
    DuringCallback(nullptr);
    // The pending disposal left nothing behind that fires later.
    QApplication::processEvents();
    EXPECT_EQ(KROUI_Init(), KROLIB_OK);
}

TEST_F(TermFromCallback, InitOutsideTheHandlersStartsAfresh) {
    Attach({0});
    // Moved away from its default of 0, so the check at the end can tell a new configuration from
    // the old one.
    KROUI_SetConfig(KROLIB_UI_CONFIG_SYSTEM,
                    reinterpret_cast<void*>(KROLIB_UI_SYSTEM_BACKGROUND_RUN),
                    reinterpret_cast<void*>(1), nullptr);
    DuringCallback([](const Event&) { KROUI_Term(); });
    Form().GSpeedX2MenuItem->trigger();
    DuringCallback(nullptr);
    // The event loop has not run since the teardown, so its deferred disposal is still pending
    // when this init starts.
    ASSERT_EQ(KROUI_Init(), KROLIB_OK);
    std::int32_t background = -1;
    EXPECT_EQ(KROUI_GetConfig(KROLIB_UI_CONFIG_SYSTEM,
                              reinterpret_cast<void*>(KROLIB_UI_SYSTEM_BACKGROUND_RUN), &background,
                              nullptr),
              KROLIB_OK);
    EXPECT_EQ(background, 0) << "defaults again";
    QApplication::processEvents();
    EXPECT_NE(UI::Main, nullptr) << "the old pending disposal must not take the new window";
}

// The window raises its first geometry events while KROUI_Init builds it.
TEST_F(TermFromCallback, TermWhileInitBuildsTheWindowFailsThatInit) {
    // SetUp built the window with empty slots. To see the events of a build, the library is closed
    // and the slots are filled before KROUI_Init.
    TearDown();
    Attach();
    DuringCallback([](const Event&) { EXPECT_EQ(KROUI_Term(), KROLIB_OK); });
    EXPECT_EQ(KROUI_Init(), KROLIB_FAILED);
    ASSERT_FALSE(Events().empty()) << "no callback while the window was built";
    EXPECT_EQ(UI::Main, nullptr);
    EXPECT_EQ(UI::Config, nullptr);
    // Left in place, the hook would end the next init in the same way.
    DuringCallback(nullptr);
    ASSERT_EQ(KROUI_Init(), KROLIB_OK);
}

// Detaching the slot that is being called: the running call finishes, later events skip it.
TEST_F(TermFromCallback, DetachingTheCallingSlot) {
    Attach({0});
    DuringCallback(
        [](const Event&) { EXPECT_EQ(KROUI_DetachEventFunc(KROLIB_UI_EVENT_COMMAND), KROLIB_OK); });
    Form().GSpeedX2MenuItem->trigger();
    EXPECT_EQ(Form().GameSpeedType(), KROLIB_UI_GAMESPEED_X2) << "the running call's answer counts";
    Form().GSpeedX4MenuItem->trigger();
    // Only the X2 command is here, with value 2; the X4 one came after the slot was emptied.
    EXPECT_EQ(Commands(), std::vector<Event>{Command(KROLIB_UI_MENU_GAMESPEED, 2)});
}

} // namespace
} // namespace kroui::test
