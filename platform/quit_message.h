// Ends the GUI thread's message loop the way a posted quit message does.
#pragma once

namespace kroui::platform {

// Queued behind the events already posted; a running exec() returns 0 when it is handled,
// without closing any window.
void PostQuitMessage();

} // namespace kroui::platform
