// SPDX-License-Identifier: MIT
// Ends the GUI thread's message loop the way a posted quit message does.
#pragma once

namespace kroui::platform {

// Queued behind the events already posted; a running exec() returns 0 when it is handled,
// without closing any window. With no loop running (a host that pumps GLib) it does nothing.
void PostQuitMessage();

} // namespace kroui::platform
