// Frames of kit elements at 1280x720, drawn offscreen.
//   BM_ShimmeringSkeletons: 200 skeleton boxes with the sheen running, one frame each iteration
//   (goal: under 16.7 ms).
//   BM_CardShadowFirstPaint/blur: the shadow of a 1000x500 card at a device pixel ratio of 2 built
//   afresh, as on a page's first visit, and painted, for a blur of 4 and of 40 design pixels (goal:
//   each within a frame, 16.7 ms; the card's area costs only its paint, the build only the corners,
//   so the ratio of the two follows the corners' blurred area, not the card's).

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/skeleton_shapes.h"
#include "zanth_common/ui/primitives/decoration.h"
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

void BM_CardShadowFirstPaint(benchmark::State& state) {
    const double blur = static_cast<double>(state.range(0));
    QImage frame(2400, 1400, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    const QList<zanth::BoxShadow> shadows{zanth::BoxShadow{QColor(0, 0, 0, 60), QPointF(0, 8), blur, 0}};
    for (auto _ : state) {
        zanth::decoration::clearShadowCache();
        frame.fill(Qt::white);
        QPainter painter(&frame);
        zanth::decoration::paintShadows(painter, QRectF(100, 100, 1000, 500), zanth::CornerRadii::all(16), false,
                                        shadows);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_CardShadowFirstPaint)->Arg(4)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_CardShadowFirstPaint/4", "BM_CardShadowFirstPaint/40",
                                  "a card's shadow first built, a blur of 40 / of 4");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
