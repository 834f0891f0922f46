#include "platform/message_box.h"

#include <QPushButton>

namespace kroui::platform {

Reply AskYesNo(QWidget* owner, const QString& text, const QString& caption,
               QMessageBox::Icon icon) {
    QMessageBox box(icon, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Reply::Yes : Reply::No;
}

} // namespace kroui::platform
