// SPDX-License-Identifier: MIT
#include "platform/native_window.h"

#include <QWindow>

#include <qpa/qplatformwindow.h>

namespace kroui::platform {

// Reads the platform window's geometry instead of QWindow's logical size; a null window or handle
// gives QSize().
QSize NativeClientSize(const QWindow* window) {
    const QPlatformWindow* native = window != nullptr ? window->handle() : nullptr;
    return native != nullptr ? native->geometry().size() : QSize();
}

} // namespace kroui::platform
