// SPDX-License-Identifier: MIT
// Keys for the host: the time from an X key event (sent through XTest) to the host's callback,
// beside the time to a bare Qt key handler in the same run, and the cost of a key-state read.
// The event benchmarks need an X server: run under scripts/with-xvfb.sh.
#include "api/ui.h"
#include "mainwindow/main_form.h"

#include <kroui/kroui.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// X keycode of the A key (evdev 30 + 8).
constexpr unsigned KeyA = 38;

Clock::time_point arrived;
bool seen = false;

KROLIB_RESULT KROUI_CALL OnKey(KROLIB_UI_EVENT, void*, void*, void*, void*) {
    arrived = Clock::now();
    seen = true;
    return KROLIB_OK;
}

class BareKeyWidget : public QWidget {
protected:
    void keyPressEvent(QKeyEvent* event) override {
        arrived = Clock::now();
        seen = true;
        event->accept();
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        arrived = Clock::now();
        seen = true;
        event->accept();
    }
};

// The player's own connection, as the tests' driver has one.
Display* Player() {
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

bool OnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb") && Player() != nullptr;
}

void Focus(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 2000) {
        XSetInputFocus(Player(), static_cast<Window>(window.winId()), RevertToParent, CurrentTime);
        XSync(Player(), False);
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (QApplication::activeWindow() == &window)
            return;
    }
}

// One key event sent, the loop pumped until the handler ran: the time between, in seconds.
double OneEvent(bool press) {
    seen = false;
    const Clock::time_point sent = Clock::now();
    XTestFakeKeyEvent(Player(), KeyA, press ? True : False, 0);
    XFlush(Player());
    QElapsedTimer waited;
    waited.start();
    while (!seen && waited.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return std::chrono::duration<double>(arrived - sent).count();
}

void TimeKeyEvents(benchmark::State& state, QWidget& window) {
    Focus(window);
    std::vector<double> samples;
    for (auto _ : state) {
        const double seconds = OneEvent(samples.size() % 2 == 0);
        if (!seen) {
            state.SkipWithError("the key event never reached the handler");
            break;
        }
        samples.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = samples[samples.size() / 2] * 1e3;
    state.counters["p99_ms"] = samples[samples.size() * 99 / 100] * 1e3;
    if (samples.size() % 2 != 0) // leave the key up
        OneEvent(false);
}

void XKeyToHostCallback(benchmark::State& state) {
    if (!OnX11()) {
        state.SkipWithError("needs an X server (scripts/with-xvfb.sh)");
        return;
    }
    KROUI_AttachEventFunc(KROLIB_UI_EVENT_KEY, OnKey);
    if (KROUI_Init() != KROLIB_OK) {
        state.SkipWithError("KROUI_Init failed");
        return;
    }
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, reinterpret_cast<void*>(KROLIB_UI_WINDOW_KEYBOARD),
                    reinterpret_cast<void*>(1), nullptr);
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, reinterpret_cast<void*>(KROLIB_UI_WINDOW_SHOW),
                    nullptr, nullptr);
    TimeKeyEvents(state, *kroui::UI::Main);
    KROUI_Term();
    KROUI_DetachEventFunc(KROLIB_UI_EVENT_KEY);
}
BENCHMARK(XKeyToHostCallback)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

void XKeyToBareQtHandler(benchmark::State& state) {
    if (!OnX11()) {
        state.SkipWithError("needs an X server (scripts/with-xvfb.sh)");
        return;
    }
    BareKeyWidget window;
    window.resize(320, 200);
    TimeKeyEvents(state, window);
}
BENCHMARK(XKeyToBareQtHandler)->UseManualTime()->Iterations(400)->Unit(benchmark::kMicrosecond);

// A polling host's read once a frame: the held state and the press counts of 256 keys.
void KeyStateRead(benchmark::State& state) {
    KROUI_Init();
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, reinterpret_cast<void*>(KROLIB_UI_WINDOW_KEYBOARD),
                    reinterpret_cast<void*>(1), nullptr);
    std::array<std::uint8_t, KROLIB_UI_KEY_STATE_SIZE> held{}, presses{};
    for (auto _ : state) {
        const KROLIB_RESULT result = KROUI_GetConfig(
            KROLIB_UI_CONFIG_WINDOW, reinterpret_cast<void*>(KROLIB_UI_WINDOW_KEY_STATE),
            held.data(), presses.data());
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(held.data());
        benchmark::ClobberMemory();
    }
    KROUI_Term();
}
BENCHMARK(KeyStateRead)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
