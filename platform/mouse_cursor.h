// SPDX-License-Identifier: MIT
// The process-wide counted cursor show/hide: the cursor is hidden while the count is below 0.
#pragma once

namespace kroui::platform {

// Each returns the new count. Both act on the application's override cursor stack, pushing a
// blank cursor when the count drops below 0 and popping it when the count returns to 0.
int ShowCursor();
int HideCursor();

// The current count; 0 when nothing hid the cursor.
int CursorCount();

} // namespace kroui::platform
