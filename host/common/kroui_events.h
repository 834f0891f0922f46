// SPDX-License-Identifier: MIT
// kroui_events.h - the library in a host: loaded by name, its callbacks sent to one handler.
#pragma once

extern "C" {
#include "kroui_loader.h"
}

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

namespace host_common {

using EventHandler =
    std::function<KROLIB_RESULT(KROLIB_UI_EVENT code, intptr_t, intptr_t, intptr_t, intptr_t)>;

// The library's callbacks carry no context, so one relay serves the process: while it lives,
// the events attached through it reach its handler, stdout flushed after each (a reader of the
// log sees at once what the handler printed); once it is gone they are answered KROLIB_OK.
class EventRelay {
public:
    explicit EventRelay(EventHandler handler);
    ~EventRelay();
    EventRelay(const EventRelay&) = delete;
    EventRelay& operator=(const EventRelay&) = delete;

    void attach(const KrouiApi& ui, std::initializer_list<KROLIB_UI_EVENT> events) const;

private:
    static KROLIB_RESULT KROUI_CALL relay(KROLIB_UI_EVENT code, void* a1, void* a2, void* a3,
                                          void* a4);

    EventHandler handler_;
};

// Loads libui.so.1, attaches `events` to `relay` and initialises the library; false with
// `error` when it cannot.
bool open_kroui(KrouiApi& ui, const EventRelay& relay,
                std::initializer_list<KROLIB_UI_EVENT> events, std::string& error);

} // namespace host_common
