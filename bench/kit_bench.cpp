// Frames of kit elements at 1280x720, drawn offscreen.
//   BM_ShimmeringSkeletons: 200 skeleton boxes with the sheen running, one frame each iteration
//   (goal: under 16.7 ms).

#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/primitives/flow_layout.h"
#include "zanth_common/ui/theme/app_fonts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

void BM_ShimmeringSkeletons(benchmark::State& state) {
    zanth::KitContext kit;
    QWidget window;
    window.resize(1280, 720);
    auto* flow = new zanth::FlowLayout(&window, 8, 8);
    for (int i = 0; i < 200; ++i)
        flow->addWidget(new zanth::BoxSkeleton(kit, 120, 24, 8));
    window.show();
    QCoreApplication::processEvents();
    QImage frame(window.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QCoreApplication::processEvents(); // the sheen's ticks
        QPainter painter(&frame);
        window.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["running"] = kit.shimmerClock().isRunning() ? 1 : 0;
    state.counters["viewers"] = kit.shimmerClock().viewerCount();
}
BENCHMARK(BM_ShimmeringSkeletons)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return bench::runWidgetBenchmarks(argc, argv);
}
