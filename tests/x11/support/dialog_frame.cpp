// SPDX-License-Identifier: MIT
#include "x11/support/dialog_frame.h"

#include "mainwindow/main_form.h"
#include "settingsdialog/env_config_form.h"
#include "x11/support/real_display.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace kroui::test {

// Queues the measuring before it runs the menu command, because that call returns only once the
// dialog has closed. The timer's callback therefore runs in the dialog's own event loop, fills the
// locals it captured by reference and rejects the dialog.
OpenedDialog OpenSettingsDialog(MainForm& form) {
    OpenedDialog seen{};
    bool framed = false;
    QTimer::singleShot(0, &form, [&] {
        framed = WaitUntil([&] {
            EnvConfigForm* dialog = form.SettingsDialog;
            return dialog != nullptr && dialog->isVisible() &&
                   dialog->frameGeometry() != dialog->geometry();
        });
        Settle();
        // Also reached when the wait timed out: the menu command returns only after the reject.
        if (EnvConfigForm* dialog = form.SettingsDialog) {
            seen = {dialog->frameGeometry(), dialog->geometry(),
                    dialog->Content->verticalScrollBar()->maximum() > 0};
            dialog->reject();
        }
    });
    form.EnvConfigMenuItem_Click();
    EXPECT_TRUE(framed) << "the dialog never got its frame";
    return seen;
}

} // namespace kroui::test
