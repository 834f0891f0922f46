// SPDX-License-Identifier: MIT
#include "platform/quit_message.h"

#include <QCoreApplication>
#include <QThread>

namespace kroui::platform {

// A queued exit rather than a posted QEvent::Quit: the GUI application answers that event by
// asking every window to close first, and the main window refuses every close, which would
// cancel the quit and ask the player again.
//
// Only a running loop is ended: exit() also marks the thread as quitting, and only
// QCoreApplication::exec() clears that mark again. A host that pumps GLib instead would keep it
// for good, and every dialog of a later KROUI_Init would end the moment it opened.
void PostQuitMessage() {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [] {
                if (QThread::currentThread()->loopLevel() > 0)
                    QCoreApplication::exit(0);
            },
            Qt::QueuedConnection);
}

} // namespace kroui::platform
