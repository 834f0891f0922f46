// SPDX-License-Identifier: MIT
#include "platform/message_box.h"

#include "platform/modal_loop.h"
#include "platform/window_frame.h"

#include <QPushButton>

namespace kroui::platform {

// Builds message boxes on the stack and runs them through RunModal, so teardown can end them like
// other modal dialogs.
Reply AskYesNo(QWidget* owner, const QString& text, const QString& caption,
               QMessageBox::Icon icon) {
    QMessageBox box(icon, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("はい(&Y)"));
    box.button(QMessageBox::No)->setText(QStringLiteral("いいえ(&N)"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    KeepFixedDialogFrame(&box);
    // Anything but Yes becomes No, including the QDialog::Rejected that RunModal returns unshown
    // once the loops are closed.
    return RunModal(box) == QMessageBox::Yes ? Reply::Yes : Reply::No;
}

void ShowError(QWidget* owner, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    KeepFixedDialogFrame(&box);
    // The result is dropped; with the loops closed, the error goes unseen.
    RunModal(box);
}

} // namespace kroui::platform
