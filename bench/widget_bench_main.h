#pragma once

#include "zanth_common/ui/theme/app_fonts.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace bench {

// The main of a benchmark of widgets: an offscreen application (unless QT_QPA_PLATFORM says
// otherwise) with the program's fonts, then the benchmarks, reported to `reporter` when given.
inline int runWidgetBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zanth::registerAppFonts();
    benchmark::Initialize(&argc, argv);
    if (reporter)
        benchmark::RunSpecifiedBenchmarks(reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
