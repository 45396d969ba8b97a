// The personal insurance's life insurance page, offscreen at 1280x720:
//   BM_LifeInsurancePage: the page built from its fixed texts and drawn once (goal: under 100 ms);
//   BM_InsuranceFrameAlone: the same frame and title with no content, the page's floor.
// After the run a line gives the page over its bare frame. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_dms_and_insurance/pages/dms_and_insurance_detail_page.h"
#include "zanth_dms_and_insurance/stores/dms_state.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

using namespace zanth;
using namespace zanth::dms;

namespace {

void drawOnce(QWidget& page) {
    page.resize(1280, 720);
    page.show();
    QCoreApplication::processEvents();
    QImage frame(page.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    page.render(&painter);
    benchmark::DoNotOptimize(frame.bits());
}

void BM_LifeInsurancePage(benchmark::State& state) {
    KitContext kit;
    DmsState policy([]() -> DmsRepository* { return nullptr; });
    Insurers insurers;
    insurers.group.name = QStringLiteral("Группа Страхование");
    insurers.group.headOfLossSettlement = QStringLiteral("Иванова Мария Сергеевна");
    insurers.group.phone = QStringLiteral("8 (495) 000-00-00");
    insurers.group.extension = QStringLiteral("1234");
    for (auto _ : state) {
        DmsAndInsuranceDetailPage::Settings s;
        s.type = DmsAndInsuranceType::lifeInsurance;
        s.policy = &policy;
        s.insurers = insurers;
        DmsAndInsuranceDetailPage page(kit, s);
        drawOnce(page);
    }
}
BENCHMARK(BM_LifeInsurancePage)->Unit(benchmark::kMillisecond);

void BM_InsuranceFrameAlone(benchmark::State& state) {
    KitContext kit;
    for (auto _ : state) {
        BottomSheetPageWrapper::Settings s;
        s.title = QStringLiteral("Страхование жизни");
        BottomSheetPageWrapper page(kit, s);
        drawOnce(page);
    }
}
BENCHMARK(BM_InsuranceFrameAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_InsuranceFrameAlone", "BM_LifeInsurancePage",
                                  "the life insurance page over its bare frame (the page itself: goal under 100 ms)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
