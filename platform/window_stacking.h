// SPDX-License-Identifier: MIT
// Whether a top-level window is kept above the other windows.
#pragma once

class QWidget;

namespace kroui::platform {

// On X11 the window asks the window manager itself (_NET_WM_STATE_ABOVE): the toolkit's flag for
// it makes the toolkit re-create the native window the next time it is shown, which destroys
// the windows a host made inside it and the handle it holds. The toolkit forgets the request
// while the window is hidden and whenever its flags change: ask again after showing it and
// after every change of flags.
void KeepAbove(QWidget* window, bool above);
// Whether KeepAbove asks anyone: off X11 the toolkit's flag is the way.
bool KeepsAboveByRequest();

} // namespace kroui::platform
