// SPDX-License-Identifier: MIT
// The library's nested event loops: every modal dialog runs through here, so that teardown can
// tell whether one of them is still on the stack and can end them.
#pragma once

class QDialog;

namespace kroui::platform {

// Runs the dialog's nested loop and returns its result. Once the loops are closed it returns
// QDialog::Rejected at once, without showing the dialog.
int RunModal(QDialog& dialog);

// How many of our nested loops are running now.
int ModalDepth();

// Rejects every running dialog (innermost first) and refuses new ones until reopened.
void CloseModalLoops();
void ReopenModalLoops();

} // namespace kroui::platform
