// SPDX-License-Identifier: MIT
// Keeps the library loaded for the rest of the process.
#pragma once

namespace kroui::platform {

// After this, unloading the library (dlclose) leaves it mapped. Needed once the library has
// created the process's QApplication: that object outlives every KROUI_Term and keeps pointers
// into the library's data (its argv) and code (queued calls).
void PinThisModule();

} // namespace kroui::platform
