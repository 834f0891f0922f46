// SPDX-License-Identifier: MIT
// kroui-retro's sound clock against its picture clock over a long run at x1.
//
// The host's frame clock runs on the GLib loop at 60.0988 frames per second and each frame
// pushes a frame's worth of 48 kHz sound into the real audio path (SDL's dummy driver, or the
// one SDL_AUDIODRIVER names), as the core would. Reported: the queue's mean over the first and
// the last minute (their difference is the drift), its lowest and highest after the first
// seconds, and the frames dropped. KROUI_BENCH_SOUND_SECONDS sets the length (default 600).
#include "audio.h"
#include "pacing.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <glib.h>
#include <vector>

namespace {

void BM_SoundDriftAtX1(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* wanted = std::getenv("KROUI_BENCH_SOUND_SECONDS");
    const double seconds = std::max(70.0, wanted ? std::atof(wanted) : 600.0);
    const double rate = 48000, fps = 60.0988;
    for (auto _ : state) {
        retro::Audio audio;
        std::string error;
        if (!audio.open(rate, fps, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::vector<int16_t> batch(2 * 800);
        for (size_t i = 0; i < 800; ++i)
            batch[2 * i] = batch[2 * i + 1] = int16_t(8000 * std::sin(i * 0.0576));
        double owed = 0, first_minute = 0, last_minute = 0;
        size_t lowest = SIZE_MAX, highest = 0, frames = 0, first_count = 0, last_count = 0;
        const int64_t start = retro::monotonic_ns();
        const int64_t end = start + int64_t(seconds * 1e9);
        retro::FrameClock clock([&] {
            owed += rate / fps;
            const size_t count = size_t(owed);
            owed -= double(count);
            audio.push(batch.data(), std::min<size_t>(count, 800));
            ++frames;
            const double now = double(retro::monotonic_ns() - start) / 1e9;
            const size_t queued = audio.queued_frames();
            if (now > 5)
                lowest = std::min(lowest, queued), highest = std::max(highest, queued);
            if (now <= 60)
                first_minute += double(queued), ++first_count;
            if (now > seconds - 60)
                last_minute += double(queued), ++last_count;
        });
        clock.start(retro::frame_period_ns(fps, 1.0));
        while (retro::monotonic_ns() < end)
            g_main_context_iteration(nullptr, TRUE);
        const double to_ms = 1000 / rate;
        state.counters["seconds"] = seconds;
        state.counters["frames"] = double(frames);
        state.counters["queue_first_min_ms"] = first_minute / double(first_count) * to_ms;
        state.counters["queue_last_min_ms"] = last_minute / double(last_count) * to_ms;
        state.counters["drift_ms"] =
            (last_minute / double(last_count) - first_minute / double(first_count)) * to_ms;
        state.counters["queue_low_ms"] = double(lowest) * to_ms;
        state.counters["queue_high_ms"] = double(highest) * to_ms;
        state.counters["dropped"] = double(audio.dropped_frames());
    }
}
BENCHMARK(BM_SoundDriftAtX1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
