// The score motivation's screens drawn offscreen:
//   BM_ScoreHistoryScrollFrame/100 and /1000: the accruals' list over that many accruals scrolls on
//   by about two rows and is drawn, once per iteration (goals: under 16.7 ms, 1000 within 1.2 times
//   100);
//   BM_ScoreRingSweepFrame: one frame of the thresholds' ring halfway through its sweep, ten
//   groups and the points still to earn (goal: under 16.7 ms).
// After the run a line gives the ratio. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/components/charts/zanth_ring_chart.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_common/ui/theme/app_colors.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_score_motivation/ui/score_history_list.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

using namespace zanth;
using namespace zanth::score;

namespace {

QList<ProductDetail> accruals(int count) {
    QList<ProductDetail> out;
    const QDateTime start(QDate(2026, 5, 20), QTime(12, 0));
    for (int i = 0; i < count; ++i) {
        ProductDetail d;
        d.product.id = 100 + i % 7;
        d.product.name = QStringLiteral("Кредитные карты");
        d.product.productGroup = {1 + i % 3, QStringLiteral("Кредитные продукты")};
        d.product.productDetailName = QStringLiteral("Кредитные карты выданные физическим лицам (кроме “Гравис”) №%1").arg(i);
        d.documentNumber = QStringLiteral("СВ-%1/2026/1800").arg(70000 + i);
        d.score = 100 + (i % 9) * 50;
        // Two accruals a day, newest first.
        d.itemDate = start.addSecs(-qint64(i / 2) * 86400);
        out << d;
    }
    return out;
}

void BM_ScoreHistoryScrollFrame(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    ScoreHistoryList list(kit, {});
    list.resize(1280, 720);
    list.show();
    list.display(accruals(static_cast<int>(state.range(0))), false, MotivationType::retail);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QImage frame(list.size(), QImage::Format_ARGB32_Premultiplied);
    QScrollBar* bar = list.list()->verticalScrollBar();
    {
        QPainter painter(&frame);
        list.render(&painter);
    }
    for (auto _ : state) {
        const int next = bar->value() + 150;
        bar->setValue(next > bar->maximum() ? 0 : next);
        QPainter painter(&frame);
        list.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["range"] = bar->maximum();
}
BENCHMARK(BM_ScoreHistoryScrollFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ScoreRingSweepFrame(benchmark::State& state) {
    ZanthRingChart::Slices slices;
    for (int i = 0; i < 10; ++i)
        slices.append({qcolor(getColorByIndex(i)), 150.0 + i * 40});
    slices.append({QColor(Qt::transparent), 1250});
    QImage frame(240, 240, QImage::Format_ARGB32_Premultiplied);
    const QColor base = qcolor(0xFFEBEDF0);
    for (auto _ : state) {
        frame.fill(Qt::white);
        QPainter painter(&frame);
        ZanthRingChart::paintRing(painter, QRectF(0, 0, 240, 240), slices, base, 13, 0.5);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_ScoreRingSweepFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_ScoreHistoryScrollFrame/100", "BM_ScoreHistoryScrollFrame/1000",
                                  "scroll frame, 1000 accruals over 100 (goal: within 1.2)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
