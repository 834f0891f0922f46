// SPDX-License-Identifier: MIT
#include "platform/wayland_handles.h"

#include <QGuiApplication>
#include <QWindow>
// Qt 6.4 hands out its Wayland objects only through the platform's native interface.
#include <qpa/qplatformnativeinterface.h>

namespace kroui::platform {

// Fetches the toolkit's Wayland pointers through its native interface and returns them as
// integers, with 0 for none. Both getters ask OnWayland() first, so the resource names are looked
// up on that platform only. The objects still belong to the toolkit, and callers must not destroy
// them.
bool OnWayland() {
    // The prefix test also accepts variants such as "wayland-egl".
    return qGuiApp != nullptr &&
           QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

std::uintptr_t WaylandDisplay() {
    QPlatformNativeInterface* native =
        OnWayland() ? QGuiApplication::platformNativeInterface() : nullptr;
    if (native == nullptr)
        return 0;
    return reinterpret_cast<std::uintptr_t>(
        native->nativeResourceForIntegration(QByteArrayLiteral("wl_display")));
}

std::uintptr_t WaylandSurface(QWindow* window) {
    QPlatformNativeInterface* native =
        OnWayland() ? QGuiApplication::platformNativeInterface() : nullptr;
    // handle() is null until the native window has been created, so there is no surface to ask for
    // before that.
    if (native == nullptr || window == nullptr || window->handle() == nullptr)
        return 0;
    return reinterpret_cast<std::uintptr_t>(
        native->nativeResourceForWindow(QByteArrayLiteral("surface"), window));
}

} // namespace kroui::platform
