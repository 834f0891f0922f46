// Whether the toolkit can reach a display: without one it would abort the host instead of failing.
#pragma once

namespace kroui::platform {

// True when the chosen or default platform can start: a platform other than X named
// explicitly, an X server that answers, or a Wayland compositor that answers with its plugin
// installed.
bool DisplayReachable();

} // namespace kroui::platform
