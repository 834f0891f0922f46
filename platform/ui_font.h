// SPDX-License-Identifier: MIT
// The interface font of every window.
#pragma once

#include <QFont>

namespace kroui::platform {

// The Japanese face first; on systems without it, the CJK faces that draw Japanese shapes.
QFont UiFont(int pointSize = 9);

} // namespace kroui::platform
