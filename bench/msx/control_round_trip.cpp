// SPDX-License-Identifier: MIT
// The round trip of one command to openMSX over its control pipe while the machine runs
// (C-BIOS): what every menu command of kroui-msx waits for. Argument 1 draws the picture too
// (SDLGL-PP, needs an X display).
#include "openmsx.h"

#include <benchmark/benchmark.h>
#include <glib.h>

namespace {

void ControlRoundTrip(benchmark::State& state) {
    gchar* program = g_find_program_in_path("openmsx");
    if (program == nullptr) {
        state.SkipWithError("openMSX is not installed");
        return;
    }
    msx::OpenMsx openmsx;
    std::string error;
    const bool started = openmsx.start(program, {"-machine", "C-BIOS_MSX2+_JP"}, {}, error);
    g_free(program);
    if (state.range(0) == 1 && g_getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display for the picture");
        return;
    }
    if (!started || (state.range(0) == 1 && !openmsx.call("set renderer SDLGL-PP", 20000).ok) ||
        !openmsx.call("set power on", 20000).ok) {
        state.SkipWithError(("openMSX does not run: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        const msx::Result result = openmsx.call("machine_info time");
        if (!result.ok) {
            state.SkipWithError(result.text.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.text.data());
    }
    openmsx.stop();
}
BENCHMARK(ControlRoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
