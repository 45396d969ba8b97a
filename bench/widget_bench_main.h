#pragma once

#include "zanth_common/ui/theme/app_fonts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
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

// A list's scroll frame, once per iteration: the bar moves on by `step` (back to the top past its
// end) and the whole page is drawn; one frame is drawn first, outside the timing.
inline void renderScrollFrames(benchmark::State& state, QWidget& page, QScrollBar* bar, int step = 150) {
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&frame);
        page.render(&painter);
    }
    for (auto _ : state) {
        const int next = bar->value() + step;
        bar->setValue(next > bar->maximum() ? 0 : next);
        QPainter painter(&frame);
        page.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

} // namespace bench
