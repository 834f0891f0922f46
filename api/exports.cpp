// SPDX-License-Identifier: MIT
// The seven exported functions. Nothing but a result code leaves them.
#include <kroui/kroui.h>

#include "api/config_dispatch.h"
#include "api/ui.h"
#include "events/event_func.h"
#include "mainwindow/main_form.h"
#include "settings/env_config.h"

#include "platform/display_probe.h"
#include "platform/modal_loop.h"
#include "platform/module_pin.h"
#include "platform/toolkit_texts.h"

#include <QApplication>
#include <QByteArray>
#include <QThread>
#include <QTimer>

#include <cstdint>
#include <cstring>
#include <mutex>

namespace kroui {

EnvConfig* UI::Config = nullptr;
MainForm* UI::Main = nullptr;

namespace {

// The window the player quit, kept until the host tears the library down.
MainForm* detachedMain = nullptr;

// Qt keeps pointers into argv for the life of the application, so all of it outlives it.
int appArgc = 1;
char appName[] = "kroui";
char platformOption[] = "-platform";
char platformName[16] = {};
char* appArgv[] = {appName, nullptr, nullptr, nullptr};

// The platform goes in as an argument, not into the environment that the host and the
// programs it starts share.
void ChoosePlatform() {
    const QByteArray name = platform::PlatformForOwnApplication();
    if (name.isEmpty() || static_cast<std::size_t>(name.size()) >= sizeof platformName)
        return;
    std::memcpy(platformName, name.constData(), static_cast<std::size_t>(name.size()) + 1);
    appArgv[1] = platformOption;
    appArgv[2] = platformName;
    appArgc = 3;
}

bool OnGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && app->thread() == QThread::currentThread();
}

// Reuses the host's application; otherwise creates one that is kept until the process ends.
bool EnsureApplication() {
    if (QCoreApplication::instance() != nullptr)
        return OnGuiThread() && qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!platform::DisplayReachable())
        return false;
    ChoosePlatform();
    new QApplication(appArgc, appArgv);
    platform::InstallJapaneseToolkitTexts();
    platform::PinThisModule();
    return true;
}

// KROUI_Term asked for while one of our handlers is on the stack (inside a callback or a
// nested dialog loop): the handler still uses its window when control comes back to it.
bool teardownPending = false;

void Dispose() {
    // Destroying the windows must not call back into a host that is tearing us down.
    MuteEvents(true);
    delete detachedMain;
    detachedMain = nullptr;
    delete UI::Main;
    UI::Main = nullptr;
    delete UI::Config;
    UI::Config = nullptr;
    teardownPending = false;
    MuteEvents(false);
    platform::ReopenModalLoops();
}

bool InsideHandler() {
    return CallbackDepth() > 0 || platform::ModalDepth() > 0;
}

// Runs from the event loop; disposes once every handler has returned.
void FinishTeardown() {
    if (!teardownPending)
        return;
    if (InsideHandler()) {
        // A host callback may run a loop of its own; look again shortly.
        QTimer::singleShot(10, QCoreApplication::instance(), FinishTeardown);
        return;
    }
    Dispose();
}

// From now on the host sees the library as terminated: no callbacks, no configuration calls.
// The dialogs' loops end, so the handlers unwind and the event loop gets to the disposal.
void DeferTeardown() {
    if (teardownPending)
        return;
    teardownPending = true;
    MuteEvents(true);
    platform::CloseModalLoops();
    QTimer::singleShot(0, QCoreApplication::instance(), FinishTeardown);
}

bool Usable() {
    return UI::Config != nullptr && UI::Main != nullptr && !teardownPending && OnGuiThread();
}

// A C host may pass any 32-bit number as an enumeration, while in C++ a value outside the
// enumerators' range must not even be loaded; so its bytes are read as the number they are.
template <typename Enum> std::int32_t Number(const Enum& value) {
    static_assert(sizeof(Enum) == sizeof(std::int32_t));
    std::int32_t number;
    std::memcpy(&number, &value, sizeof number);
    return number;
}

bool ValidSlot(std::int32_t slot) {
    return slot >= 0 && slot < KROLIB_UI_EVENT_SLOTS;
}

// Held by the thread inside KROUI_Init or KROUI_Term. Before the application exists nothing says
// which thread is the GUI thread, so two first calls at once would both create one; a call
// while another thread holds it is refused at once. Recursive: a callback raised while the
// window is built may call KROUI_Term (or KROUI_Init) on the same thread.
std::recursive_mutex lifecycle;

template <typename Call> KROLIB_RESULT Guarded(Call call) {
    try {
        return call();
    } catch (...) {
        return KROLIB_FAILED;
    }
}

} // namespace

void DetachMainWindow() {
    delete detachedMain;
    detachedMain = UI::Main;
    UI::Main = nullptr;
}

} // namespace kroui

using namespace kroui;

extern "C" {

KROUI_API uint32_t KROUI_CALL KROUI_GetVersion(void) {
    return KROUI_INTERFACE_VERSION;
}

KROUI_API KROLIB_RESULT KROUI_CALL KROUI_Init(void) {
    return Guarded([] {
        const std::unique_lock<std::recursive_mutex> only(lifecycle, std::try_to_lock);
        if (!only.owns_lock())
            return KROLIB_FAILED;
        // A handler on the stack would find its window replaced.
        if (InsideHandler())
            return KROLIB_FAILED;
        if (UI::Main != nullptr && !teardownPending)
            return KROLIB_FAILED;
        if (!EnsureApplication())
            return KROLIB_FAILED;
        // Drops the window the player quit (or a teardown still pending) and the store.
        Dispose();
        try {
            UI::Config = new EnvConfig();
            UI::Main = new MainForm(*UI::Config);
            QObject::connect(UI::Main, &MainForm::Closed, UI::Main, [form = UI::Main] {
                if (UI::Main == form)
                    DetachMainWindow();
            });
            // Inside these events the host can read the rectangle it is told of.
            UI::Main->ReportFirstGeometry();
        } catch (...) {
            Dispose();
            return KROLIB_FAILED;
        }
        // A callback raised while the window was built asked for the teardown.
        if (teardownPending) {
            Dispose();
            return KROLIB_FAILED;
        }
        return KROLIB_OK;
    });
}

KROUI_API KROLIB_RESULT KROUI_CALL KROUI_Term(void) {
    Guarded([] {
        const std::unique_lock<std::recursive_mutex> only(lifecycle, std::try_to_lock);
        if (!only.owns_lock())
            return KROLIB_OK;
        // Widgets belong to the GUI thread; from elsewhere there is nothing safe to do.
        if (UI::Main != nullptr || UI::Config != nullptr || detachedMain != nullptr) {
            if (!OnGuiThread())
                return KROLIB_OK;
            if (InsideHandler())
                DeferTeardown();
            else
                Dispose();
        }
        return KROLIB_OK;
    });
    return KROLIB_OK;
}

KROUI_API KROLIB_RESULT KROUI_CALL KROUI_AttachEventFunc(KROLIB_UI_EVENT Event,
                                                         KROLIB_UI_EVENT_FUNC Func) {
    const std::int32_t slot = Number(Event);
    if (!ValidSlot(slot) || Func == nullptr)
        return KROLIB_FAILED;
    EventFunc[slot] = Func;
    return KROLIB_OK;
}

KROUI_API KROLIB_RESULT KROUI_CALL KROUI_DetachEventFunc(KROLIB_UI_EVENT Event) {
    const std::int32_t slot = Number(Event);
    if (!ValidSlot(slot))
        return KROLIB_FAILED;
    EventFunc[slot] = nullptr;
    return KROLIB_OK;
}

KROUI_API KROLIB_RESULT KROUI_CALL KROUI_GetConfig(KROLIB_UI_CONFIG Config, void* Arg1, void* Arg2,
                                                   void* Arg3) {
    return Guarded([&] {
        if (!Usable())
            return KROLIB_FAILED;
        return GetConfig(*UI::Config, *UI::Main, Number(Config), Arg1, Arg2, Arg3);
    });
}

KROUI_API KROLIB_RESULT KROUI_CALL KROUI_SetConfig(KROLIB_UI_CONFIG Config, void* Arg1, void* Arg2,
                                                   void* Arg3) {
    return Guarded([&] {
        if (!Usable())
            return KROLIB_FAILED;
        return SetConfig(*UI::Config, *UI::Main, Number(Config), Arg1, Arg2, Arg3);
    });
}

} // extern "C"
