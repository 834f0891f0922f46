// SPDX-License-Identifier: MIT
// Costs of the main-window items a host calls every frame, through the exported functions.
#include <kroui/kroui.h>
#include "bench/support/offscreen_main.h"

#include <QApplication>
#include <QComboBox>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times KROUI_SetConfig and KROUI_GetConfig calls against a shown window. Each benchmark that
// calls the library works on its own Window, whose constructor runs KROUI_Init and whose
// destructor runs KROUI_Term, so two of them must not be alive at once. The status and lamp
// benchmarks come in pairs, one repeating a value and one alternating between two. The list
// benchmarks set adding titles singly against passing them in one call, and the last one does both
// on a plain QComboBox for comparison.
void* Arg(std::intptr_t value) {
    return reinterpret_cast<void*>(value);
}

// A fresh shown window for each benchmark.
struct Window {
    Window() {
        KROUI_Init();
        KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, Arg(KROLIB_UI_WINDOW_SHOW), nullptr, nullptr);
        // Handles the events that showing the window has queued, so they are not left for the
        // measured loop.
        QCoreApplication::processEvents();
    }
    ~Window() { KROUI_Term(); }
};

void StatusUnchanged(benchmark::State& state) {
    Window window;
    for (auto _ : state)
        KROUI_SetConfig(KROLIB_UI_CONFIG_STATUS, Arg(KROLIB_UI_STATUS_CAPS), Arg(1), nullptr);
}
BENCHMARK(StatusUnchanged);

void StatusChanged(benchmark::State& state) {
    Window window;
    std::intptr_t on = 0;
    for (auto _ : state) {
        // Gives 1, 0, 1, 0 and so on, so no call repeats the value of the one before.
        on ^= 1;
        KROUI_SetConfig(KROLIB_UI_CONFIG_STATUS, Arg(KROLIB_UI_STATUS_CAPS), Arg(on), nullptr);
    }
}
BENCHMARK(StatusChanged);

void DriveLampUnchanged(benchmark::State& state) {
    Window window;
    for (auto _ : state)
        KROUI_SetConfig(KROLIB_UI_CONFIG_DRIVE, Arg(KROLIB_UI_DRIVE_LAMP), Arg(0), Arg(1));
}
BENCHMARK(DriveLampUnchanged);

void DriveLampChanged(benchmark::State& state) {
    Window window;
    std::intptr_t lamp = 0;
    for (auto _ : state) {
        // Gives 1, 2, 1, 2: the starting 0 only selects 1 for the first call and is itself never
        // sent.
        lamp = lamp == 1 ? 2 : 1;
        KROUI_SetConfig(KROLIB_UI_CONFIG_DRIVE, Arg(KROLIB_UI_DRIVE_LAMP), Arg(0), Arg(lamp));
    }
}
BENCHMARK(DriveLampChanged);

void GameViewRect(benchmark::State& state) {
    Window window;
    KROLIB_UI_RECT rect{};
    for (auto _ : state) {
        KROUI_GetConfig(KROLIB_UI_CONFIG_WINDOW, Arg(KROLIB_UI_WINDOW_GAMEVIEW_RECT), &rect,
                        nullptr);
        benchmark::DoNotOptimize(rect);
    }
}
BENCHMARK(GameViewRect);

std::vector<std::string> TitleTexts(std::int64_t count) {
    std::vector<std::string> texts;
    for (std::int64_t i = 0; i < count; ++i)
        texts.push_back("ディスク " + std::to_string(i));
    return texts;
}

// Adding titles one by one must stay linear, within about twice one list of the same titles.
void AddDriveList(benchmark::State& state) {
    const std::vector<std::string> texts = TitleTexts(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Held by pointer so that reset() can tear the window down while the clock is paused; a
        // plain local would be destroyed at the end of the body, with timing running again.
        auto window = std::make_unique<Window>();
        state.ResumeTiming();
        for (const std::string& text : texts)
            KROUI_SetConfig(KROLIB_UI_CONFIG_DRIVE, Arg(KROLIB_UI_DRIVE_ADD), Arg(0),
                            const_cast<char*>(text.c_str()));
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(AddDriveList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

void SetDriveList(benchmark::State& state) {
    const std::vector<std::string> texts = TitleTexts(state.range(0));
    std::vector<const char*> list;
    // These pointers borrow from texts, which must stay unchanged and outlive the list.
    for (const std::string& text : texts)
        list.push_back(text.c_str());
    // No count is passed, so this null marks the end: 1000 titles make 1001 entries.
    list.push_back(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<Window>();
        state.ResumeTiming();
        KROUI_SetConfig(KROLIB_UI_CONFIG_DRIVE, Arg(KROLIB_UI_DRIVE_LIST), Arg(0), list.data());
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(SetDriveList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The toolkit's own floor for the two: a bare shown combo box filled item by item and at once.
void ComboAddItem(benchmark::State& state) {
    const std::vector<std::string> texts = TitleTexts(state.range(0));
    // Converted before the loop, so that decoding UTF-8 is not part of the measured time.
    QStringList titles;
    for (const std::string& text : texts)
        titles.append(QString::fromStdString(text));
    // Unlike the drive-list loops, nothing is paused here: building, showing and destroying the
    // combo box count too.
    for (auto _ : state) {
        QComboBox combo;
        combo.show();
        if (state.range(1) == 0) {
            for (const QString& title : titles)
                combo.addItem(title);
        } else {
            combo.addItems(titles);
        }
        benchmark::DoNotOptimize(combo.count());
    }
}
BENCHMARK(ComboAddItem)
    ->ArgNames({"titles", "atOnce"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return kroui::bench::RunOffscreen(argc, argv);
}
