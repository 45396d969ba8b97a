// The calendar tour over its mock calendar page, offscreen at 1280x720:
//   BM_HoleTickBlurred: one tick of the hole's move, the clipped layer drawn over the blurred grab
//     (goal: under 16.7 ms);
//   BM_HoleTickOptimized: the same tick in the optimized mode, the dim alone (the blurred tick's goal:
//     within 2 times this);
//   BM_StepChange: the next step's background built, laid out, grabbed and blurred, and its first
//     frame drawn (goal: under 100 ms).
// After the run a line gives the blurred tick over the optimized one. On a shared machine compare
// runs of --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_core/intro/intro_state.h"
#include "zanth_core/intro/zanth_intro.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

using namespace zanth;
using namespace zanth::intro;

namespace {

// The program's pieces a tour needs, with the calendar tour running at its first step.
struct Tour {
    explicit Tour(bool optimized) {
        ServiceRegistry::instance().reset();
        ServiceRegistry::instance().registerSingleton<KitContext>(kit);
        kit->setOptimizedGraphics(optimized);
        settings = std::make_unique<ZanthSettings>(SettingsStores{dir.filePath("prefs.ini"), nullptr});
        window.resize(1280, 720);
        new ZanthOverlayHost(*kit, &window);
        window.show();
        IntroState::Collaborators c;
        c.settings = settings.get();
        c.overlayView = [this](IntroState& s) -> QWidget* { return new ZanthIntro(*kit, s); };
        store = std::make_unique<IntroState>(c);
        auto initializing = store->initialize(IntroModule::calendar, true);
        Q_UNUSED(initializing);
        store->start(&window);
        settle();
    }
    ~Tour() {
        store.reset();
        ServiceRegistry::instance().reset();
    }
    ZanthIntro* intro() const { return window.findChild<ZanthIntro*>(); }
    void settle() {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000 && !(store->fadeProgress() >= 1 && store->focusProgress() >= 1))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The step's blur comes after the frame that laid it out.
        while (t.elapsed() < 5000 && intro() && !kit->optimizedGraphics() && intro()->blurred().isNull())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    std::shared_ptr<KitContext> kit = std::make_shared<KitContext>();
    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    QWidget window;
    std::unique_ptr<IntroState> store;
};

void holeTick(benchmark::State& state, bool optimized) {
    Tour tour(optimized);
    ZanthIntro* intro = tour.intro();
    if (!intro) {
        state.SkipWithError("no tour shown");
        return;
    }
    if (intro->blurred().isNull() != optimized) {
        state.SkipWithError("the blurred grab is not as the mode says");
        return;
    }
    QWidget* clipper = intro->clipperLayer();
    QImage frame(clipper->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        clipper->render(&painter);
        benchmark::DoNotOptimize(frame.bits());
    }
}
void BM_HoleTickBlurred(benchmark::State& state) { holeTick(state, false); }
void BM_HoleTickOptimized(benchmark::State& state) { holeTick(state, true); }
BENCHMARK(BM_HoleTickBlurred)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoleTickOptimized)->Unit(benchmark::kMillisecond);

void BM_StepChange(benchmark::State& state) {
    Tour tour(false);
    ZanthIntro* intro = tour.intro();
    if (!intro) {
        state.SkipWithError("no tour shown");
        return;
    }
    // Between the day and the event steps: the same picture of the calendar built anew each time.
    tour.store->next();
    tour.store->next();
    tour.settle();
    bool forward = true;
    for (auto _ : state) {
        const int blurs = intro->blurCount();
        forward ? tour.store->next() : tour.store->prev();
        forward = !forward;
        QElapsedTimer waited;
        waited.start();
        while (intro->blurCount() == blurs && waited.elapsed() < 5000)
            QCoreApplication::processEvents();
        if (intro->blurCount() == blurs) {
            state.SkipWithError("the step was never blurred");
            break;
        }
        QImage frame = tour.window.grab().toImage();
        benchmark::DoNotOptimize(frame.bits());
        state.PauseTiming();
        tour.settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StepChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_HoleTickOptimized", "BM_HoleTickBlurred",
                                  "the hole's tick with blur over the optimized one (goal: within 2 times)");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
