// Confirmation boxes: a question with Yes and No, shown modally over its owner.
#pragma once

#include <QString>

class QWidget;

namespace kroui::platform {

enum class Reply { Yes, No };

// Runs a nested event loop until the player answers; closing the box counts as No.
Reply AskYesNo(QWidget* owner, const QString& text, const QString& caption);

} // namespace kroui::platform
