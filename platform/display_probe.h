// SPDX-License-Identifier: MIT
// Whether the toolkit can reach a display: without one it would abort the host instead of failing.
#pragma once

#include <QByteArray>

namespace kroui::platform {

// True when the chosen or default platform can start: a platform other than X named
// explicitly, an X server that answers, or a Wayland compositor that answers with its plugin
// installed.
bool DisplayReachable();

// The platform for an application the library creates itself, when the host named none
// (QT_QPA_PLATFORM unset): "xcb" whenever an X server answers, XWayland included, since the
// window handle a host gets must be a window it can draw into; "wayland" only where no X
// server answers and a compositor does. Empty: the toolkit's own choice stands.
QByteArray PlatformForOwnApplication();

} // namespace kroui::platform
