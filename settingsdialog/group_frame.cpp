// SPDX-License-Identifier: MIT
#include "settingsdialog/group_frame.h"

#include <QGroupBox>
#include <QStyle>
#include <QStyleFactory>

namespace kroui {

QGroupBox* CaptionOnFrame(QGroupBox* group) {
    // The toolkit's built-in Windows style breaks the frame line for the caption; the
    // application's style keeps drawing everything else.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
        style->setParent(group);
        group->setStyle(style);
    }
    return group;
}

} // namespace kroui
