// SPDX-License-Identifier: MIT
// Lifecycle endurance: 1,000 KROUI_Init/KROUI_Term cycles and 1,000 settings-dialog openings,
// each reporting how much the resident set grew over the cycles after a warm-up. Run it in the
// sanitizer build as well (scripts/endurance.sh): LeakSanitizer then checks that nothing leaked.
#include <kroui/kroui.h>
#include "api/ui.h"
#include "mainwindow/main_form.h"
#include "settingsdialog/env_config_form.h"

#include <QCoreApplication>
#include <QEvent>

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int Cycles = 1000;
constexpr int WarmUp = 20; // first-use caches (fonts, styles, platform) are not growth

#define ARG(x) reinterpret_cast<void*>(static_cast<std::intptr_t>(x))

// Resident set in bytes, after handing freed heap back so that only live memory counts.
long ResidentBytes() {
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// What the host's loop would do between two calls: deliver events and deferred deletions.
void Pump() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Check(bool ok, benchmark::State& state, const char* what) {
    if (!ok)
        state.SkipWithError(what);
}

// One host session: init, push a little of everything, show, run the loop once, term.
void Session(benchmark::State& state) {
    static const char* const disks[] = {"ディスク A", "ディスク B", nullptr};
    Check(KROUI_Init() == KROLIB_OK, state, "KROUI_Init failed");
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_TITLE), const_cast<char*>("耐久"),
                    nullptr);
    KROUI_SetConfig(KROLIB_UI_CONFIG_DRIVE, ARG(KROLIB_UI_DRIVE_LIST), ARG(0),
                    const_cast<const char**>(disks));
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), nullptr, nullptr);
    Pump();
    KROUI_Term();
    Pump();
}

void BM_InitTermCycles(benchmark::State& state) {
    for (int i = 0; i < WarmUp; ++i)
        Session(state);
    const long before = ResidentBytes();
    for (auto _ : state)
        Session(state);
    state.counters["rss_growth_kb"] = static_cast<double>(ResidentBytes() - before) / 1024.0;
}
BENCHMARK(BM_InitTermCycles)->Iterations(Cycles)->Unit(benchmark::kMicrosecond);

// Opened and closed the way the main window does it, without a nested loop to answer.
void DialogSession() {
    kroui::EnvConfigForm form(kroui::UI::Main, *kroui::UI::Config);
    form.open();
    Pump();
    form.reject();
    Pump();
}

void BM_SettingsDialogCycles(benchmark::State& state) {
    Check(KROUI_Init() == KROLIB_OK, state, "KROUI_Init failed");
    KROUI_SetConfig(KROLIB_UI_CONFIG_WINDOW, ARG(KROLIB_UI_WINDOW_SHOW), nullptr, nullptr);
    for (int i = 0; i < WarmUp; ++i)
        DialogSession();
    const long before = ResidentBytes();
    for (auto _ : state)
        DialogSession();
    state.counters["rss_growth_kb"] = static_cast<double>(ResidentBytes() - before) / 1024.0;
    KROUI_Term();
    Pump();
}
BENCHMARK(BM_SettingsDialogCycles)->Iterations(Cycles)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
