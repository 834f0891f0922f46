// SPDX-License-Identifier: MIT
// The folder-selection dialog. It never blocks its caller: it opens beside the owner window,
// both take input, several can be open at once, and each reports only if it is confirmed.
#pragma once

#include <QString>
#include <functional>

class QFileDialog;
class QObject;
class QWidget;

namespace kroui::platform {

// Opens a chooser for an existing folder, starting in `start` or, when that is empty, in the
// host program's folder. `chosen` runs on confirmation only while `receiver` still exists.
QFileDialog* ChooseFolder(QWidget* owner, const QString& description, const QString& start,
                          QObject* receiver, std::function<void(const QString&)> chosen);

} // namespace kroui::platform
