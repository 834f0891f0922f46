// SPDX-License-Identifier: MIT
// quit_sources.h - what ends a host's run besides the player: SIGINT, SIGTERM, a time limit.
#pragma once

#include <array>
#include <functional>

namespace host_common {

// While it lives, the GLib main loop calls `stop` once for each of SIGINT ("interrupted"),
// SIGTERM ("terminated") and, after `seconds` when there are any, "time is up".
class QuitSources {
public:
    QuitSources(int seconds, std::function<void(const char* why)> stop);
    ~QuitSources();
    QuitSources(const QuitSources&) = delete;
    QuitSources& operator=(const QuitSources&) = delete;

private:
    struct Source {
        QuitSources* owner = nullptr;
        const char* why = nullptr;
        unsigned id = 0;
    };
    static int fire(void* source);

    std::function<void(const char*)> stop_;
    std::array<Source, 3> sources_;
};

} // namespace host_common
