// SPDX-License-Identifier: MIT
#include "platform/display_probe.h"

#include <QByteArray>
#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <cstring>

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kroui::platform {

namespace {

// Finds out whether a display can be used by really connecting to it, since a set variable does
// not prove that a server is running. X is tried first, and Wayland counts only if its plugin file
// is found and its socket accepts a connection. DisplayReachable gives a yes or no that respects a
// platform named in the environment, while PlatformForOwnApplication picks a platform when none is
// named.
bool XServerAnswers() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    XCloseDisplay(display);
    return true;
}

// Without its plugin the toolkit falls back to X, which has already been found silent.
bool WaylandPluginInstalled() {
    // Entries of this variable are platform plugin directories themselves, while those of
    // QT_PLUGIN_PATH are plugin roots that need "/platforms" added.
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
    // An absolute name is used as it is; "wayland-0" with "/run/user/1000" becomes
    // "/run/user/1000/wayland-0".
    const QByteArray path = name.startsWith('/') ? name : runtime + '/' + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal length is refused too, which leaves a byte of the zeroed array to end the path.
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

bool XReachable() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") && XServerAnswers();
}

bool WaylandReachable() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && WaylandPluginInstalled() &&
           WaylandCompositorAnswers();
}

} // namespace

// Without a display the toolkit would abort the host instead of failing, also when DISPLAY
// names an X server or WAYLAND_DISPLAY a compositor that does not answer; so they are asked
// first.
bool DisplayReachable() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A named platform other than X is accepted without a probe.
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return true;
    if (XReachable())
        return true;
    // When xcb was named, a compositor that answers does not help, so Wayland is asked only if no
    // platform was named.
    return platform.isEmpty() && WaylandReachable();
}

QByteArray PlatformForOwnApplication() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return {};
    if (XReachable())
        return QByteArrayLiteral("xcb");
    if (WaylandReachable())
        return QByteArrayLiteral("wayland");
    return {};
}

} // namespace kroui::platform
