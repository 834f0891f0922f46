// SPDX-License-Identifier: MIT
// The desktop shell: the user's documents folder and starting other programs.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kroui::platform {

// None when the desktop names no documents folder.
std::optional<QString> DocumentsFolder();

// Starts the program found by name on the search path, detached and without a shell, so the
// name is never parsed as a command line. False when it could not be started.
bool StartProgram(const QString& name);

// The first of `names` that starts; none when none does. Later names are not tried.
std::optional<QString> StartFirstProgram(const QStringList& names);

// The system's volume mixers, in the order to try them.
QStringList VolumeMixerPrograms();

} // namespace kroui::platform
