// SPDX-License-Identifier: MIT
#include "events/event_func.h"

namespace kroui {

// Events leave the library through this table: Raise checks the slot, calls the function stored
// there and turns its result into an Answer, while depth counts the calls still running.
KROLIB_UI_EVENT_FUNC EventFunc[KROLIB_UI_EVENT_SLOTS] = {};

namespace {

int depth = 0;
bool muted = false;

} // namespace

// The range tests come before the table read, so a slot of -1 or KROLIB_UI_EVENT_SLOTS gives false
// instead of an access outside the array.
bool IsAttached(int slot) {
    return !muted && slot >= 0 && slot < KROLIB_UI_EVENT_SLOTS && EventFunc[slot] != nullptr;
}

Answer Raise(int slot, KROLIB_UI_EVENT code, std::intptr_t a1, std::intptr_t a2, std::intptr_t a3,
             std::intptr_t a4) {
    if (!IsAttached(slot))
        return Answer::NoHandler;
    const KROLIB_UI_EVENT_FUNC func = EventFunc[slot];
    ++depth;
    // Dropped on every way out, an exception from a C++ host included.
    struct Leave {
        ~Leave() { --depth; }
    } leave;
    const KROLIB_RESULT result =
        func(code, reinterpret_cast<void*>(a1), reinterpret_cast<void*>(a2),
             reinterpret_cast<void*>(a3), reinterpret_cast<void*>(a4));
    return result == KROLIB_OK ? Answer::Accepted : Answer::Refused;
}

int CallbackDepth() {
    return depth;
}

void MuteEvents(bool mute) {
    muted = mute;
}

} // namespace kroui
