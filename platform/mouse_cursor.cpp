// SPDX-License-Identifier: MIT
#include "platform/mouse_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace kroui::platform {
namespace {

// Our own counter: the override stack is shared with anything else in the process.
int count = 0;

} // namespace

int ShowCursor() {
    ++count;
    if (count == 0)
        QGuiApplication::restoreOverrideCursor();
    return count;
}

int HideCursor() {
    --count;
    if (count == -1)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    return count;
}

int CursorCount() {
    return count;
}

} // namespace kroui::platform
