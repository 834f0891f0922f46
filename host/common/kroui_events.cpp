// SPDX-License-Identifier: MIT
#include "kroui_events.h"

#include <cstdio>

namespace host_common {

namespace {
// Bridges callbacks that carry no context to a handler object through this one process-wide
// pointer. The constructor sets it, relay reads it on each event and the destructor clears it.
// open_kroui fills the function table before it attaches or initialises anything.
const EventRelay* current = nullptr;
} // namespace

EventRelay::EventRelay(EventHandler handler) : handler_(std::move(handler)) {
    current = this;
}

EventRelay::~EventRelay() {
    // A newer relay may have taken the pointer over, and ending the older one must leave that in
    // place.
    if (current == this)
        current = nullptr;
}

KROLIB_RESULT KROUI_CALL EventRelay::relay(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                           void* a4) {
    if (current == nullptr)
        return KROLIB_OK;
    const KROLIB_RESULT answer =
        current->handler_(code, intptr_t(a1), intptr_t(a2), intptr_t(a3), intptr_t(a4));
    std::fflush(stdout);
    return answer;
}

void EventRelay::attach(const KrouiApi& ui, std::initializer_list<KROLIB_UI_EVENT> events) const {
    for (KROLIB_UI_EVENT event : events)
        ui.AttachEventFunc(event, relay);
}

bool open_kroui(KrouiApi& ui, const EventRelay& relay,
                std::initializer_list<KROLIB_UI_EVENT> events, std::string& error) {
    if (!kroui_load(&ui)) {
        error = "cannot use libui.so.1";
        return false;
    }
    // Attached before Init, so an event raised during Init already reaches the handler.
    relay.attach(ui, events);
    if (ui.Init() != KROLIB_OK) {
        error = "the kroui window cannot be opened (is there a display?)";
        return false;
    }
    return true;
}

} // namespace host_common
