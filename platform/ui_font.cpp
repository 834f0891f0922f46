// SPDX-License-Identifier: MIT
#include "platform/ui_font.h"

#include <QStringList>

namespace kroui::platform {

// Builds a font from an ordered family list, where a later name serves when the earlier ones are
// missing.
QFont UiFont(int pointSize) {
    QFont font;
    font.setFamilies({QStringLiteral("MS UI Gothic"), QStringLiteral("Noto Sans CJK JP"),
                      QStringLiteral("IPAGothic")});
    font.setPointSize(pointSize);
    return font;
}

} // namespace kroui::platform
