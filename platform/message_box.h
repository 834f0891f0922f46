// SPDX-License-Identifier: MIT
// Message boxes shown modally over their owner: a question with Yes and No, and an error.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace kroui::platform {

enum class Reply { Yes, No };

// Runs a nested event loop until the player answers; closing the box counts as No. The buttons
// read in Japanese, as on the system the window was designed for.
Reply AskYesNo(QWidget* owner, const QString& text, const QString& caption,
               QMessageBox::Icon icon = QMessageBox::Question);

// An error with a single OK button.
void ShowError(QWidget* owner, const QString& text, const QString& caption);

} // namespace kroui::platform
