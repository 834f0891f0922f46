/*
 * Keeps one host callback per event slot and delivers raised events to it, turning the callback's
 * result into an Answer.
 */
#include "api/event_func.h"

namespace kroui {

KROLIB_UI_EVENT_FUNC EventFunc[KROLIB_UI_EVENT_SLOTS] = {};

bool IsAttached(int slot) {
    return slot >= 0 && slot < KROLIB_UI_EVENT_SLOTS && EventFunc[slot] != nullptr;
}

Answer Raise(int slot, KROLIB_UI_EVENT code, std::intptr_t a1, std::intptr_t a2, std::intptr_t a3,
             std::intptr_t a4) {
    if (slot < 0 || slot >= KROLIB_UI_EVENT_SLOTS)
        return Answer::NoHandler;
    // Test and call use this one copy, even if the callback changes its own slot while it runs.
    const KROLIB_UI_EVENT_FUNC func = EventFunc[slot];
    if (func == nullptr)
        return Answer::NoHandler;
    const KROLIB_RESULT result =
        func(code, reinterpret_cast<void*>(a1), reinterpret_cast<void*>(a2),
             reinterpret_cast<void*>(a3), reinterpret_cast<void*>(a4));
    return result == KROLIB_OK ? Answer::Accepted : Answer::Refused;
}

} // namespace kroui
