// SPDX-License-Identifier: MIT
// The settings dialog as the main window opens it on a real screen.
#pragma once

#include <QRect>

namespace kroui {
class MainForm;
}

namespace kroui::test {

struct OpenedDialog {
    QRect frame;  // the dialog's window with the window manager's frame
    QRect client; // its client area
    bool scrolls; // the canvas scrolls (the dialog was cut)
};

// Opens the settings dialog from the menu command, waits until the window manager has framed
// it, notes where it is and closes it again.
OpenedDialog OpenSettingsDialog(MainForm& form);

} // namespace kroui::test
