// SPDX-License-Identifier: MIT
#include "platform/folder_chooser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QToolButton>

namespace kroui::platform {

// Creates a modeless folder dialog, connects its confirmation to the callback with the path in
// native separators, and returns it already shown.
QFileDialog* ChooseFolder(QWidget* owner, const QString& description, const QString& start,
                          QObject* receiver, std::function<void(const QString&)> chosen) {
    const QString folder = start.isEmpty() ? QCoreApplication::applicationDirPath() : start;
    // Parented, not exec()'d: a parentless or modal chooser would be blocked by, or block,
    // the modal settings dialog.
    auto* dialog = new QFileDialog(owner, description, folder);
    // Closing the dialog deletes it, so the returned pointer is only good until then.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // The button is looked up by its object name inside Qt's own dialog, which is why the
    // non-native option must be set first. If the lookup finds nothing, the dialog simply keeps
    // its button.
    if (auto* newFolder = dialog->findChild<QToolButton*>(QStringLiteral("newFolderButton")))
        newFolder->hide();
    QObject::connect(dialog, &QFileDialog::fileSelected, receiver,
                     [chosen = std::move(chosen)](const QString& path) {
                         chosen(QDir::toNativeSeparators(path));
                     });
    dialog->show();
    return dialog;
}

} // namespace kroui::platform
