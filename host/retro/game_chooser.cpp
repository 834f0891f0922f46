// SPDX-License-Identifier: MIT
#include "game_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace retro {

// Runs the dialogs for a start without a terminal: a file picker whose first filter is built from
// the given extensions, and an error box. The extensions become glob patterns, so "fds" and "nes"
// give "*.fds *.nes", and an empty list gives "*" so that files can still be picked.
std::string game_filter(const std::vector<std::string>& extensions) {
    std::string patterns;
    for (const auto& extension : extensions)
        patterns += (patterns.empty() ? "*." : " *.") + extension;
    return "ゲーム (" + (patterns.empty() ? std::string("*") : patterns) + ")";
}

std::string choose_game(const std::vector<std::string>& extensions) {
    QFileDialog dialog(nullptr, QStringLiteral("ゲームを選んでください"), QDir::homePath());
    // Ours, not the desktop's: the same dialog everywhere, in the library's Japanese.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {QString::fromStdString(game_filter(extensions)), QStringLiteral("すべてのファイル (*)")});
    // exec() blocks until the dialog closes. A cancel and an empty selection give the same "".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first().toStdString();
}

void show_start_error(const std::string& text) {
    QMessageBox::critical(nullptr, QStringLiteral("kroui-retro"),
                          QStringLiteral("ゲームを始められません: ") +
                              QString::fromStdString(text));
}

} // namespace retro
