// The preferential offers' page over 100 offers in five sections, offscreen at 1280x720:
//   BM_OffersPage: the page built over the held offers and drawn once (goal: under 100 ms);
//   BM_OffersFrameAlone: the same page over no offers (its app bar and empty view), the floor.
// After the run a line gives the page over its bare frame. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.
// The archive grid of the good deeds is not built yet and has no line here.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_promotional_rates/pages/promotional_rates_page.h"
#include "zanth_promotional_rates/stores/promotional_rates_state.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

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

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_OffersFrameAlone", "BM_OffersPage",
                                  "the offers page over 100 offers beside its bare frame (goal under 100 ms)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
