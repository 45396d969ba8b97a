// The personal insurance's life insurance page, offscreen at 1280x720:
//   BM_LifeInsurancePage: the page built from its fixed texts and drawn once (goal: under 100 ms);
//   BM_InsuranceFrameAlone: the same frame and title with no content, the page's floor.
// After the run a line gives the page over its bare frame. On a shared machine compare runs of
// --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_dms_and_insurance/pages/dms_and_insurance_detail_page.h"
#include "zanth_dms_and_insurance/pages/dms_calc_cost_page.h"
#include "zanth_dms_and_insurance/stores/dms_calculate_state.h"
#include "zanth_dms_and_insurance/stores/dms_state.h"

#include <QCoreApplication>
#include <QImage>
#include <QElapsedTimer>
#include <QPainter>
#include <QMouseEvent>

using namespace zanth;
using namespace zanth::dms;

namespace {

// Times insurance pages built and drawn from scratch, and the way from a press on the calculate
// button to its result dialog. The two page benchmarks share this helper, which shows the page,
// lets pending events run and renders one frame, so they differ only in the page they build. The
// dialog benchmarks share calculateToResult, which keeps one window for the whole run and closes
// the dialog with the clock stopped. The stores get a null repository, so their data is set by
// hand.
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
    // The page is local to the iteration, so building, layout, drawing and destruction are all
    // timed. The policy and the insurers' texts are prepared once, outside.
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

// Sends a left click to the middle of the widget, past the window system, so the window need not
// be on screen. The buttons argument is the state after the event: left is held on the press, none
// on the release.
void click(QWidget* target) {
    const QPointF at = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// The search goes through all descendants. The visibility test matters because a dialog that has
// been closed may still exist as a hidden child for a while.
QList<ZanthAlertDialog*> shownDialogs(QWidget& window) {
    QList<ZanthAlertDialog*> shown;
    for (auto* d : window.findChildren<ZanthAlertDialog*>())
        if (d->isVisible())
            shown << d;
    return shown;
}

// Works on a list taken beforehand, so closing one dialog cannot disturb the loop over the others.
void closeDialogs(KitContext& kit, QWidget& window) {
    for (ZanthAlertDialog* d : shownDialogs(window))
        modalPop(kit, d);
    // Closing may take several turns of the event loop. The wait ends when no dialog is visible or
    // after 50 passes, so a dialog that stays open cannot hang it.
    for (int i = 0; i < 50 && !shownDialogs(window).isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// "Рассчитать" pressed to the result dialog's first frame drawn.
void calculateToResult(benchmark::State& state, bool optimized) {
    KitContext kit;
    kit.setOptimizedGraphics(optimized);
    QWidget window;
    // Qt treats the window as shown, with layout and visibility working as usual, but nothing
    // appears on screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1280, 720);
    // The host is on the stack yet has the window as its parent. It must be declared after the
    // window: destroyed first, it leaves the parent's child list, and the window does not delete
    // it again. The same holds for the page below.
    ZanthOverlayHost host(kit, &window);
    ZanthModals modals(kit, host);
    window.show();
    DmsState policy([]() -> DmsRepository* { return nullptr; });
    Dms dms;
    dms.dmsProgram = DmsProgram{2, QStringLiteral("Стандарт"), 40000};
    policy.bindableDms().setValue(dms);
    policy.setDateStartCalcDms();
    DmsCalcCostPage::Settings s;
    s.policy = &policy;
    s.modals = [&modals] { return &modals; };
    DmsCalcCostPage page(kit, s, &window);
    page.setGeometry(window.rect());
    page.show();
    // Gives the failed load time to bring up its dialog; closeDialogs can only close what is
    // already visible.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // Without a service the programme list fails: its dialog goes before the presses.
    closeDialogs(kit, window);
    // The chosen programme differs from the policy's own: id 4 at 60000 against id 2 at 40000.
    page.calculateState()->setDmsProgram(DmsProgram{4, QStringLiteral("Бизнес"), 60000});
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // sendEvent reaches exactly the widget it is given, with no search for the child under the
        // pointer. The click therefore goes to the button's inner InkSurface, or to the button
        // itself if it has none.
        QWidget* surface = page.calculateButton()->findChild<InkSurface*>();
        click(surface ? surface : page.calculateButton());
        // A visible dialog is the only way out of this loop, so the data set up above must let
        // each press end in one.
        while (shownDialogs(window).isEmpty())
            QCoreApplication::processEvents();
        QImage frame = window.grab().toImage();
        benchmark::DoNotOptimize(frame.bits());
        state.PauseTiming();
        // The dialog has to be gone before the next press, or the wait above would end at once on
        // the old one and time nothing.
        closeDialogs(kit, window);
        state.ResumeTiming();
    }
}
// The two variants differ only in the optimized graphics flag.
void BM_CalculateToResultBlurred(benchmark::State& state) { calculateToResult(state, false); }
void BM_CalculateToResultOptimized(benchmark::State& state) { calculateToResult(state, true); }
BENCHMARK(BM_CalculateToResultBlurred)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalculateToResultOptimized)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The names must match the reported ones. The library adds a suffix to a name when arguments
    // or options such as a fixed iteration count are set, so a change to the registrations above
    // may need one here.
    bench::RatioReporter reporter("BM_InsuranceFrameAlone", "BM_LifeInsurancePage",
                                  "the life insurance page over its bare frame (the page itself: goal under 100 ms)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
