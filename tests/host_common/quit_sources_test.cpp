// SPDX-License-Identifier: MIT
// SIGINT, SIGTERM and the time limit end a host's run through the GLib main loop.
#include "quit_sources.h"

#include <gtest/gtest.h>

#include <csignal>
#include <glib.h>
#include <string>
#include <vector>

namespace host_common {
namespace {

// Runs the default main loop until `done` or `seconds` have passed.
template <typename Done> void run_loop(double seconds, Done done) {
    const gint64 until = g_get_monotonic_time() + gint64(seconds * 1e6);
    while (!done() && g_get_monotonic_time() < until) {
        g_main_context_iteration(nullptr, FALSE);
        g_usleep(1000);
    }
}

TEST(QuitSourcesTest, EachSignalStopsTheRunOnceWithItsReason) {
    std::vector<std::string> reasons;
    const QuitSources sources(0, [&](const char* why) { reasons.push_back(why); });
    std::raise(SIGTERM);
    run_loop(5, [&] { return !reasons.empty(); });
    std::raise(SIGINT);
    run_loop(5, [&] { return reasons.size() == 2; });
    run_loop(0.1, [] { return false; });
    EXPECT_EQ(reasons, (std::vector<std::string>{"terminated", "interrupted"}));
}

TEST(QuitSourcesTest, TheTimeLimitStopsTheRunAndGoesWithItsSources) {
    std::vector<std::string> reasons;
    {
        const QuitSources sources(1, [&](const char* why) { reasons.push_back(why); });
        run_loop(5, [&] { return !reasons.empty(); });
        EXPECT_EQ(reasons, std::vector<std::string>{"time is up"});
    }
    // A run that ended first leaves no time limit behind to call into a host that is gone.
    reasons.clear();
    {
        const QuitSources sources(1, [&](const char* why) { reasons.push_back(why); });
    }
    run_loop(1.5, [] { return false; });
    EXPECT_TRUE(reasons.empty());
}

} // namespace
} // namespace host_common
