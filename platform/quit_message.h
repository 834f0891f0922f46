// Ends the GUI thread's message loop the way a posted quit message does.
#pragma once

namespace kroui::platform {

// Queued behind the events already posted; a running exec() returns when it is handled.
void PostQuitMessage();

} // namespace kroui::platform
