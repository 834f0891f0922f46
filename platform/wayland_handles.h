// SPDX-License-Identifier: MIT
// The Wayland objects a host needs to draw into the main window when the toolkit runs on a
// Wayland compositor natively: the connection and the window's surface.
#pragma once

#include <cstdint>

class QWindow;

namespace kroui::platform {

// True when the application runs on the toolkit's Wayland platform.
bool OnWayland();

// The toolkit's wl_display; 0 when not on Wayland.
std::uintptr_t WaylandDisplay();

// The wl_surface of `window`; 0 when not on Wayland or while the window has none (the toolkit
// creates it when the window is shown and destroys it when it is hidden).
std::uintptr_t WaylandSurface(QWindow* window);

} // namespace kroui::platform
