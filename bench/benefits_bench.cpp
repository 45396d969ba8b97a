// The preferential offers' page over 100 offers in five sections, offscreen at 1280x720:
//   BM_OffersPage: the page built over the held offers and drawn once (goal: under 100 ms);
//   BM_OffersFrameAlone: the same page over no offers (its app bar and empty view), the floor.
// The archive of the good deeds over 100 accomplished requests, offscreen at 1280x720:
//   BM_ArchiveScrollFrame: the grid's list moved by a wheel's step and drawn (goal: under 16.7 ms);
//   BM_ArchiveStillFrame: the same page drawn where it stands, the floor.
// After the run a line gives each page over its floor. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_needs_help/pages/good_deeds_pages.h"
#include "zanth_promotional_rates/pages/promotional_rates_page.h"
#include "zanth_promotional_rates/stores/promotional_rates_state.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

using namespace zanth;
using namespace zanth::promotional_rates;

namespace {

const char* const kSections[] = {"Карты", "Ипотека", "Накопительные счета и вклады", "Кредиты",
                                 "Премиальное обслуживание"};

QList<CmsPromotionalRates> hundredOffers() {
    QList<CmsPromotionalRates> offers;
    for (int i = 0; i < 100; ++i) {
        CmsPromotionalRates offer;
        offer.id = 1000 + i;
        offer.title = QStringLiteral("Предложение для сотрудников номер %1").arg(i);
        offer.section = QString::fromUtf8(kSections[i % 5]);
        offers.append(offer);
    }
    return offers;
}

void drawOnce(QWidget& page) {
    page.resize(1280, 720);
    page.show();
    QCoreApplication::processEvents();
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    page.render(&painter);
    benchmark::DoNotOptimize(frame.bits());
}

void runPage(benchmark::State& state, const QList<CmsPromotionalRates>& offers) {
    KitContext kit;
    PromotionalRatesState store([]() -> CmsPromotionalRatesRepository* { return nullptr; });
    for (auto _ : state) {
        PromotionalRatesPagesContext c;
        c.kit = &kit;
        c.offers = &store;
        PromotionalRatesPage page(c);
        // Its own load fails at once without a back end; the page then shows what the store holds.
        store.setError(QString());
        store.bindableCollections().setValue(offers);
        QCoreApplication::processEvents();
        drawOnce(page);
        state.PauseTiming();
        store.bindableCollections().setValue({});
        state.ResumeTiming();
    }
}

void BM_OffersPage(benchmark::State& state) { runPage(state, hundredOffers()); }
BENCHMARK(BM_OffersPage)->Unit(benchmark::kMillisecond);

void BM_OffersFrameAlone(benchmark::State& state) { runPage(state, {}); }
BENCHMARK(BM_OffersFrameAlone)->Unit(benchmark::kMillisecond);

QList<needs_help::CmsNeedsHelpInfo> hundredAccomplished() {
    QList<needs_help::CmsNeedsHelpInfo> items;
    const QDateTime past = QDateTime::currentDateTime().addDays(-30);
    for (int i = 0; i < 100; ++i) {
        needs_help::CmsNeedsHelpInfo item;
        item.id = 9000 + i;
        item.title = QStringLiteral("Доброе дело номер %1 для коллеги в трудной ситуации").arg(i);
        item.createdAt = past.addDays(-i);
        item.inArchiveDate = past;
        items.append(item);
    }
    return items;
}

void runArchive(benchmark::State& state, bool scroll) {
    KitContext kit;
    needs_help::NeedsHelpPagesContext c;
    c.kit = &kit;
    c.repository = []() -> needs_help::NeedsHelpRepository* { return nullptr; };
    needs_help::GoodDeedsAchievePage page(c);
    // Its own load fails at once without a back end; the page then shows what its store holds.
    QCoreApplication::processEvents();
    page.state().setError(QString());
    page.state().bindableItems().setValue(hundredAccomplished());
    page.resize(1280, 720);
    page.show();
    QCoreApplication::processEvents();
    auto* area = page.findChild<QScrollArea*>(QStringLiteral("GoodDeedsAchievePage__body"));
    if (!area || !page.grid()) {
        state.SkipWithError("the archive shows no grid");
        return;
    }
    QScrollBar* bar = area->verticalScrollBar();
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 120;
    for (auto _ : state) {
        if (scroll) {
            if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
                step = -step;
            bar->setValue(bar->value() + step);
        }
        QPainter painter(&frame);
        page.render(&painter);
        benchmark::DoNotOptimize(frame.bits());
    }
}

void BM_ArchiveScrollFrame(benchmark::State& state) { runArchive(state, true); }
BENCHMARK(BM_ArchiveScrollFrame)->Unit(benchmark::kMillisecond);

void BM_ArchiveStillFrame(benchmark::State& state) { runArchive(state, false); }
BENCHMARK(BM_ArchiveStillFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_OffersFrameAlone", "BM_OffersPage",
                                  "the offers page over 100 offers beside its bare frame (goal under 100 ms)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    reporter.printRatio("BM_ArchiveStillFrame", "BM_ArchiveScrollFrame",
                        "the archive's scroll frame over 100 requests beside its still frame (goal under 16.7 ms)");
    return code;
}
