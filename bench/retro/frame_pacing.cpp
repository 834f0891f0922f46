// SPDX-License-Identifier: MIT
// kroui-retro's frame pacing and its own cost per frame, without a core.
//
// BM_FramePacing runs the host's frame clock on the GLib loop for 10 s at 60 frames per second
// (x1) and reports the frame times' median and 99th percentile. BM_HostFrameCost draws a
// 256 x 240 frame scaled to 1280 x 800 through each of the host's picture ways, once per
// iteration, counting the CPU of every thread (GL drivers render on threads of their own).
// Both need an X display (run under scripts/with-xvfb.sh).
#include "pacing.h"
#include "video.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <glib.h>
#include <vector>

namespace {

// A top-level X window standing in for the main window the picture goes into.
struct Parent {
    Display* display = XOpenDisplay(nullptr);
    Window window = 0;
    Parent() {
        if (display == nullptr)
            return;
        window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1280, 800, 0, 0, 0);
        XMapWindow(display, window);
        XSync(display, False);
    }
    ~Parent() {
        if (display) {
            XDestroyWindow(display, window);
            XCloseDisplay(display);
        }
    }
};

std::vector<uint16_t> test_frame() {
    std::vector<uint16_t> pixels(256 * 240);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint16_t(i * 2654435761u >> 16);
    return pixels;
}

bool open_video(retro::Video& video, const Parent& parent, benchmark::State& state) {
    std::string error;
    if (parent.display == nullptr || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 ||
        !video.place(parent.window, retro::Rect{0, 0, 1280, 800}, error)) {
        state.SkipWithError(("no X display or SDL renderer: " + error).c_str());
        return false;
    }
    return true;
}

// Arg 0: the host's own scaling into X shared memory; 1: SDL's first choice (OpenGL where it
// works); 2: SDL's software renderer.
void BM_HostFrameCost(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, state.range(0) == 2 ? "software" : "");
    Parent parent;
    retro::Video video(state.range(0) == 0 ? retro::PictureWay::shm : retro::PictureWay::sdl);
    if (!open_video(video, parent, state))
        return;
    const std::vector<uint16_t> pixels = test_frame();
    const retro::Frame frame{pixels.data(), 256, 240, 512, RETRO_PIXEL_FORMAT_RGB565};
    for (auto _ : state) {
        video.submit(frame);
        video.present();
        video.pump();
    }
    state.SetLabel(video.renderer_name());
}
BENCHMARK(BM_HostFrameCost)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_FramePacing(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    Parent parent;
    retro::Video video;
    const bool drawing = state.range(0) != 0;
    if (drawing && !open_video(video, parent, state))
        return;
    const std::vector<uint16_t> pixels = test_frame();
    const retro::Frame frame{pixels.data(), 256, 240, 512, RETRO_PIXEL_FORMAT_RGB565};
    const double fps = 60.0;
    const int64_t period = retro::frame_period_ns(fps, 1.0);
    for (auto _ : state) {
        std::vector<int64_t> starts;
        const int64_t end = retro::monotonic_ns() + 10'000'000'000;
        retro::FrameClock clock([&] {
            starts.push_back(retro::monotonic_ns());
            if (drawing) {
                video.submit(frame);
                video.present();
            }
        });
        clock.start(period);
        while (retro::monotonic_ns() < end)
            g_main_context_iteration(nullptr, TRUE);
        std::vector<double> times;
        for (size_t i = 1; i < starts.size(); ++i)
            times.push_back(double(starts[i] - starts[i - 1]) / 1e6);
        std::sort(times.begin(), times.end());
        if (times.empty())
            continue;
        const double median = times[times.size() / 2];
        const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)];
        state.counters["period_ms"] = double(period) / 1e6;
        state.counters["median_ms"] = median;
        state.counters["median_off_pct"] =
            100.0 * (median - double(period) / 1e6) / (double(period) / 1e6);
        state.counters["p99_ms"] = p99;
        state.counters["p99_over_ms"] = p99 - double(period) / 1e6;
        state.counters["frames"] = double(starts.size());
    }
}
BENCHMARK(BM_FramePacing)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
