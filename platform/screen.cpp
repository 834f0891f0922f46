// SPDX-License-Identifier: MIT
#include "platform/screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace kroui::platform {

// Reads the primary screen afresh on each call; without one, the default QSize is -1 by -1, which
// isEmpty() counts as empty.
QSize PrimaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

} // namespace kroui::platform
