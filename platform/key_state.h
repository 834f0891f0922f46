// SPDX-License-Identifier: MIT
// Whether a key is down at this moment, in place of the platform's key-state query.
#pragma once

class QKeyEvent;

namespace kroui::platform {

// Right Ctrl (virtual key 0xA3). On X11 the server's keymap answers; elsewhere the last press
// or release that NoteKeyEvent saw.
bool RightControlDown();

// Records presses and releases of right Ctrl for platforms that cannot be asked.
void NoteKeyEvent(const QKeyEvent& event);

// The window lost the keyboard: releases from now on go elsewhere, so nothing counts as held.
void ForgetKeys();

// On X11, a held key's auto-repeat as repeated presses alone, not as release-press pairs that
// the toolkit can only tell from a real release when both have arrived already.
void DetectableAutoRepeat(bool on);

} // namespace kroui::platform
