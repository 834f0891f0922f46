// SPDX-License-Identifier: MIT
#include "capture_keys.h"

namespace host_common {

// Matches key presses against packed hotkeys and keeps the still and movie hotkeys in step with
// reported items.
bool is_hotkey(uint32_t hotkey, uint32_t key, Modifiers held) {
    const uint32_t own = hotkey & 0xFF;
    return own != 0 && own == key && held.shift == bool(hotkey & KROLIB_UI_HOTKEY_SHIFT) &&
           held.ctrl == bool(hotkey & KROLIB_UI_HOTKEY_CTRL) &&
           held.alt == bool(hotkey & KROLIB_UI_HOTKEY_ALT);
}

bool CaptureKeys::follow(intptr_t misc_item, intptr_t value) {
    // A stored 0 turns the hotkey off, since is_hotkey rejects an empty low byte.
    if (misc_item == KROLIB_UI_MISC_SCREENCAPTURE_KEY)
        still = uint32_t(value);
    else if (misc_item == KROLIB_UI_MISC_MOVIECAPTURE_KEY)
        movie = uint32_t(value);
    else
        return false;
    return true;
}

} // namespace host_common
