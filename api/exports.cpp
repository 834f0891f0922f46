// The seven exported functions. Nothing but a result code leaves them.
#include "api/kroui.h"

#include "api/config_dispatch.h"
#include "api/event_func.h"
#include "api/ui.h"
#include "mainwindow/main_form.h"
#include "settings/env_config.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QThread>

#include <cstdint>
#include <cstring>

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kroui {

EnvConfig* UI::Config = nullptr;
MainForm* UI::Main = nullptr;

namespace {

// The window the player quit, kept until the host tears the library down.
MainForm* detachedMain = nullptr;

// Qt keeps pointers into argv for the life of the application, so both outlive it.
int appArgc = 1;
char appName[] = "kroui";
char* appArgv[] = {appName, nullptr};

bool OnGuiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && app->thread() == QThread::currentThread();
}

bool XServerAnswers() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
}

// Without its plugin the toolkit falls back to X, which has already been found silent.
bool WaylandPluginInstalled() {
    QStringList dirs =
        qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH").split(':', Qt::SkipEmptyParts);
    for (const QString& pluginDir :
         qEnvironmentVariable("QT_PLUGIN_PATH").split(':', Qt::SkipEmptyParts))
        dirs.append(pluginDir + QStringLiteral("/platforms"));
    dirs.append(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    for (const QString& dir : dirs)
        if (!QDir(dir).entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty())
            return true;
    return false;
}

bool WaylandCompositorAnswers() {
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!name.startsWith('/') && runtime.isEmpty())
        return false;
    const QByteArray path = name.startsWith('/') ? name : runtime + '/' + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (static_cast<std::size_t>(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

// Without a display the toolkit would abort the host instead of failing, also when DISPLAY
// names an X server or WAYLAND_DISPLAY a compositor that does not answer; so they are asked
// first.
bool DisplayReachable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    if (!qEnvironmentVariableIsEmpty("DISPLAY") && XServerAnswers())
        return true;
    return platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           WaylandPluginInstalled() && WaylandCompositorAnswers();
}

// Reuses the host's application; otherwise creates one that is kept until the process ends.
bool EnsureApplication() {
    if (QCoreApplication::instance() != nullptr)
        return OnGuiThread() && qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!DisplayReachable())
        return false;
    new QApplication(appArgc, appArgv);
    return true;
}

void Dispose() {
    delete detachedMain;
    detachedMain = nullptr;
    delete UI::Main;
    UI::Main = nullptr;
    delete UI::Config;
    UI::Config = nullptr;
}

// A C host may pass any 32-bit number as an enumeration, while in C++ a value outside the
// enumerators' range must not even be loaded; so its bytes are read as the number they are.
template <typename Enum>
std::int32_t Number(const Enum& value) {
    static_assert(sizeof(Enum) == sizeof(std::int32_t));
    std::int32_t number;
    std::memcpy(&number, &value, sizeof number);
    return number;
}

bool ValidSlot(std::int32_t slot) { return slot >= 0 && slot < KROLIB_UI_EVENT_SLOTS; }

template <typename Call>
KROLIB_RESULT Guarded(Call call) {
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

KROUI_API uint32_t KROUI_CALL KROUI_GetVersion(void) { return KROUI_INTERFACE_VERSION; }

KROUI_API KROLIB_RESULT KROUI_CALL KROUI_Init(void) {
    return Guarded([] {
        if (UI::Main != nullptr)
            return KROLIB_FAILED;
        if (!EnsureApplication())
            return KROLIB_FAILED;
        // Drops the window the player quit and the store kept with it.
        Dispose();
        try {
            UI::Config = new EnvConfig();
            UI::Main = new MainForm();
        } catch (...) {
            Dispose();
            return KROLIB_FAILED;
        }
        return KROLIB_OK;
    });
}

KROUI_API KROLIB_RESULT KROUI_CALL KROUI_Term(void) {
    Guarded([] {
        // Widgets belong to the GUI thread; from elsewhere there is nothing safe to do.
        if (UI::Main != nullptr || UI::Config != nullptr || detachedMain != nullptr) {
            if (!OnGuiThread())
                return KROLIB_OK;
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
        if (UI::Config == nullptr || UI::Main == nullptr || !OnGuiThread())
            return KROLIB_FAILED;
        return GetConfig(*UI::Config, *UI::Main, Number(Config), Arg1, Arg2, Arg3);
    });
}

KROUI_API KROLIB_RESULT KROUI_CALL KROUI_SetConfig(KROLIB_UI_CONFIG Config, void* Arg1, void* Arg2,
                                                    void* Arg3) {
    return Guarded([&] {
        if (UI::Config == nullptr || UI::Main == nullptr || !OnGuiThread())
            return KROLIB_FAILED;
        return SetConfig(*UI::Config, *UI::Main, Number(Config), Arg1, Arg2, Arg3);
    });
}

} // extern "C"
