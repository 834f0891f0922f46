// SPDX-License-Identifier: MIT
// What the window system itself holds for a toolkit window.
#pragma once

#include <QSize>

class QWindow;

namespace kroui::platform {

// The client area of the window's native window in its device pixels, as the window system
// last reported or was asked for; empty while there is no native window. At a fractional ratio
// it can differ by a pixel from the logical size scaled, which the toolkit rounded from it.
QSize NativeClientSize(const QWindow* window);

} // namespace kroui::platform
