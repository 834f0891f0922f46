// SPDX-License-Identifier: MIT
#include "platform/toolkit_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kroui::platform {

// Loads qtbase_ja from Qt's own translations folder and installs it, which needs the application
// object to exist already.
void InstallJapaneseToolkitTexts() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    // installTranslator() takes no ownership; the application as parent keeps the translator alive
    // as long as it is used.
    auto* translator = new QTranslator(app);
    if (translator->load(QStringLiteral("qtbase_ja"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace kroui::platform
