// SPDX-License-Identifier: MIT
// The frame the window manager draws around a dialog.
#pragma once

class QWidget;

namespace kroui::platform {

// A fixed-size dialog frame: a title bar with a close box and nothing more (no window menu, no
// minimise or maximise, no resizing by the frame). The toolkit's own hints to an X11 window
// manager always offer resizing, so on X11 the window asks for this frame itself each time it
// is shown; elsewhere the toolkit's window flags are all there is.
void KeepFixedDialogFrame(QWidget* window);

} // namespace kroui::platform
