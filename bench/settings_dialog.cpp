// SPDX-License-Identifier: MIT
// Opening the settings dialog (layout, loading, first paint) against building and painting
// its layout alone, and the resident memory left behind by many open/close cycles.
#include "api/ui.h"
#include "api/host_text.h"
#include "settings/env_config.h"
#include "settingsdialog/env_config_form.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

using kroui::EnvConfig;
using kroui::EnvConfigForm;

// The LayoutOnly tag selects a different base constructor from the one BM_OpenDialog calls. Both
// dereference UI::Config, so main must set it before a benchmark runs.
class LayoutOnlyForm : public EnvConfigForm {
public:
    LayoutOnlyForm() : EnvConfigForm(nullptr, *kroui::UI::Config, LayoutOnly{}) {}
};

// A store as a host fills it: lists, assignments, DIP switches on.
void FillStore(EnvConfig& config) {
    // No length is passed along, so the closing nullptr has to stay last in each array.
    static const char* const modes[] = {"640x480", "800x600", "1024x768", nullptr};
    static const char* const devices[] = {"Synth A", "Synth B", nullptr};
    config.FullScreenModeList(kroui::HostStringList(modes));
    config.SoundSourceMidiDeviceNameList(kroui::HostStringList(devices));
    config.SoundSourceMidiDeviceName("Synth B");
    config.JoypadNum(2);
    for (int pad = 0; pad < 2; ++pad)
        for (int b = 0; b < 10; ++b) {
            config.JoypadAssignType(pad, b, 1);
            config.JoypadAssignOption1(pad, b, pad);
            // The first four entries keep their own index; the rest shift by 12, so b = 4 stores
            // 16 and b = 9 stores 21.
            config.JoypadAssignOption2(pad, b, b < 4 ? b : 12 + b);
        }
    for (int d = 0; d < 10; ++d)
        config.Tenkey(d, 0x60 + d);
    config.DipEnableSet(1);
    config.ScreenCapturePath("/home/player/capture");
}

// show() leaves painting to the event queue, so the queue is drained here to bring the first paint
// into the measured time.
template <typename Form> void ShowAndPaint(Form& form) {
    form.show();
    QCoreApplication::processEvents();
}

void BM_LayoutAndPaint(benchmark::State& state) {
    for (auto _ : state) {
        LayoutOnlyForm form;
        ShowAndPaint(form);
        benchmark::DoNotOptimize(&form);
    }
}
BENCHMARK(BM_LayoutAndPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The form lives inside the loop body, so its destruction is timed along with construction and
// painting.
void BM_OpenDialog(benchmark::State& state) {
    for (auto _ : state) {
        EnvConfigForm form(nullptr, *kroui::UI::Config);
        ShowAndPaint(form);
        benchmark::DoNotOptimize(&form);
    }
}
BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The first two fields of statm are total and resident size in pages; with 4096-byte pages, 250
// resident pages give 1000 KiB. An unreadable file yields 0.
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void OpenAndClose() {
    auto* form = new EnvConfigForm(nullptr, *kroui::UI::Config);
    ShowAndPaint(*form);
    form->reject();
    delete form;
    // processEvents() outside a running event loop does not deliver deferred deletions. Without
    // this call, objects released through deleteLater() would pile up and count as growth.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// RSS after 1,000 open/close cycles, against RSS after warming the toolkit's caches.
void BM_OpenCloseResidentGrowth(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i)
            OpenAndClose();
        const long before = ResidentKiB();
        for (int i = 0; i < 1000; ++i)
            OpenAndClose();
        state.counters["rss_growth_KiB"] = double(ResidentKiB() - before);
    }
}
// One iteration already runs 1,020 cycles, and a further one would overwrite the counter.
BENCHMARK(BM_OpenCloseResidentGrowth)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // QApplication picks its platform plugin while being constructed, so the variable must be set
    // first.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto config = std::make_unique<EnvConfig>();
    FillStore(*config);
    kroui::UI::Config = config.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // UI::Config is a borrowed pointer, cleared before the store is destroyed on return.
    kroui::UI::Config = nullptr;
    return 0;
}
