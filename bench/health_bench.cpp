// The health offices' list, offscreen at 1280x720:
//   BM_HealthListBuildAndPaint/50 and /10000: the page given that many offices in one answer,
//   its rows built and the page painted once (goal: 10,000 within 2 times 50: only the rows in
//   view are made).
// After the run a line gives the ratio. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/virtual_list.h"
#include "zanth_health/pages/for_homies_health_main.h"

#include <boost/json.hpp>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>

using namespace zanth;
using namespace zanth::health;

namespace {

QList<CmsHealth> offices(int count) {
    static const char* const categories[] = {"Медицинский кабинет", "Стоматологический кабинет",
                                             "Кабинет психологической поддержки", "Кабинет диетолога"};
    QList<CmsHealth> all;
    all.reserve(count);
    for (int id = 1; id <= count; ++id)
        all.append(CmsHealth::fromJson(boost::json::object{
            {"id", id},
            {"title", "Кабинет " + std::to_string(id)},
            {"type", "health"},
            {"additionalAttributes", boost::json::object{{"category", categories[id % 4]}}}}));
    return all;
}

void BM_HealthListBuildAndPaint(benchmark::State& state) {
    KitContext kit;
    kit.setOptimizedGraphics(true);
    const int count = static_cast<int>(state.range(0));
    const QList<CmsHealth> answer = offices(count);
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Without a repository the page's own load fails at once: it shows what its store is given.
        HealthPagesContext context;
        context.kit = &kit;
        auto* page = new ForHomiesHealthMain(std::move(context));
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(1280, 720);
        page->show();
        page->state().bindableTotalCount().setValue(count);
        page->state().bindableItems().setValue(answer);
        QDeadlineTimer deadline(30000);
        while ((page->officeCount() != count || !page->row(0)) && !deadline.hasExpired())
            QCoreApplication::processEvents();
        QPainter painter(&frame);
        page->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        state.counters["widgets"] = page->list()->createdWidgetCount();
        if (page->officeCount() != count)
            state.SkipWithError("the offices never showed");
        delete page;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HealthListBuildAndPaint)->Arg(50)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_HealthListBuildAndPaint/50", "BM_HealthListBuildAndPaint/10000",
                                  "build and first paint, 10,000 offices over 50 (goal: within 2)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
