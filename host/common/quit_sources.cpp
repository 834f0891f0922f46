// SPDX-License-Identifier: MIT
#include "quit_sources.h"

#include <csignal>
#include <glib-unix.h>
#include <glib.h>

namespace host_common {

// Turns two signals and an optional timeout into GLib sources that share one callback. Each gets
// the address of its own element of sources_, so the object must stay in place while they are
// installed.
QuitSources::QuitSources(int seconds, std::function<void(const char* why)> stop)
    : stop_(std::move(stop)) {
    sources_ = {Source{this, "interrupted"}, Source{this, "terminated"},
                Source{this, "time is up"}};
    sources_[0].id = g_unix_signal_add(SIGINT, GSourceFunc(fire), &sources_[0]);
    sources_[1].id = g_unix_signal_add(SIGTERM, GSourceFunc(fire), &sources_[1]);
    if (seconds > 0)
        sources_[2].id = g_timeout_add_seconds(guint(seconds), GSourceFunc(fire), &sources_[2]);
}

QuitSources::~QuitSources() {
    for (const auto& source : sources_)
        if (source.id != 0)
            g_source_remove(source.id);
}

int QuitSources::fire(void* data) {
    auto* source = static_cast<Source*>(data);
    // Zeroed before stop_ runs, so the destructor does not remove it a second time.
    source->id = 0; // removed by its answer
    source->owner->stop_(source->why);
    return G_SOURCE_REMOVE;
}

} // namespace host_common
