#include "platform/quit_message.h"

#include <QCoreApplication>
#include <QEvent>

namespace kroui::platform {

void PostQuitMessage() {
    if (QCoreApplication* app = QCoreApplication::instance())
        QCoreApplication::postEvent(app, new QEvent(QEvent::Quit));
}

} // namespace kroui::platform
