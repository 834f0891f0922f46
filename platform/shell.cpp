// SPDX-License-Identifier: MIT
#include "platform/shell.h"

#include <QProcess>
#include <QStandardPaths>

namespace kroui::platform {

// Wraps Qt's folder lookup and process start so that failure shows in the return value: an empty
// path becomes nullopt, an empty or unstartable name becomes false. StartFirstProgram() walks a
// list with StartProgram() and stops at the first success, so the order VolumeMixerPrograms()
// gives is the order of preference.
std::optional<QString> DocumentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

bool StartProgram(const QString& name) {
    if (name.isEmpty())
        return false;
    return QProcess::startDetached(name, {});
}

std::optional<QString> StartFirstProgram(const QStringList& names) {
    for (const QString& name : names)
        if (StartProgram(name))
            return name;
    // An empty list ends here too.
    return std::nullopt;
}

QStringList VolumeMixerPrograms() {
#ifdef _WIN32
    return {QStringLiteral("sndvol32.exe"), QStringLiteral("sndvol.exe")};
#else
    return {QStringLiteral("pavucontrol"), QStringLiteral("pavucontrol-qt")};
#endif
}

} // namespace kroui::platform
