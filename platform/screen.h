// SPDX-License-Identifier: MIT
// The primary monitor.
#pragma once

#include <QSize>

namespace kroui::platform {

// In device-independent pixels; empty when there is no screen.
QSize PrimaryScreenSize();

} // namespace kroui::platform
