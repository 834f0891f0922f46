// SPDX-License-Identifier: MIT
// The main of a benchmark program over widgets: an application on the offscreen platform unless
// the caller chose one.
#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

namespace kroui::bench {

inline int RunOffscreen(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace kroui::bench
