// SPDX-License-Identifier: MIT
// The host's callback table and the one procedure that calls into it.
#pragma once

#include <kroui/kroui.h>

#include <cstdint>

namespace kroui {

// Process-wide, independent of KROUI_Init/KROUI_Term.
extern KROLIB_UI_EVENT_FUNC EventFunc[KROLIB_UI_EVENT_SLOTS];

enum class Answer { NoHandler, Accepted, Refused };

// True when a callback sits in the slot an event goes through and events are not muted.
bool IsAttached(int slot);

// Reads the slot once; calls it synchronously when it is filled and events are not muted.
Answer Raise(int slot, KROLIB_UI_EVENT code, std::intptr_t a1, std::intptr_t a2, std::intptr_t a3,
             std::intptr_t a4);

// How many callbacks are running now (a callback may cause another one).
int CallbackDepth();

// While muted, nothing is raised: the host has torn the library down and expects no calls.
void MuteEvents(bool mute);

} // namespace kroui
