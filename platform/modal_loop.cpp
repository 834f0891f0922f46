// SPDX-License-Identifier: MIT
#include "platform/modal_loop.h"

#include <QDialog>
#include <QPointer>

#include <vector>

namespace kroui::platform {
namespace {

// Tracks the running modal dialogs as a stack, with a flag that refuses new ones. The flag is set
// before the dialogs are rejected, so code running during the unwinding cannot open another.
std::vector<QPointer<QDialog>> running;
bool closed = false;

} // namespace

int RunModal(QDialog& dialog) {
    if (closed)
        return QDialog::Rejected;
    running.emplace_back(&dialog);
    // Popped on every way out, exceptions included.
    struct Pop {
        ~Pop() { running.pop_back(); }
    } pop;
    return dialog.exec();
}

int ModalDepth() {
    return static_cast<int>(running.size());
}

void CloseModalLoops() {
    closed = true;
    // done() only asks a loop to end; its entry is popped later, when exec() returns.
    for (auto dialog = running.rbegin(); dialog != running.rend(); ++dialog)
        if (*dialog != nullptr)
            (*dialog)->done(QDialog::Rejected);
}

void ReopenModalLoops() {
    closed = false;
}

} // namespace kroui::platform
