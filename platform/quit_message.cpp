#include "platform/quit_message.h"

#include <QCoreApplication>

namespace kroui::platform {

// A queued exit rather than a posted QEvent::Quit: the GUI application answers that event by
// asking every window to close first, and the main window refuses every close, which would
// cancel the quit and ask the player again.
void PostQuitMessage() {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace kroui::platform
