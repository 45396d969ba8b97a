// The messenger tour's pictures, offscreen at 1280x720:
//   BM_MockRoomPageBuildAndPaint: the chat's picture with all eight messages built, laid out and
//     painted (goal: under 100 ms);
//   BM_MockRoomPagePaint: the same picture painted again, already built (the reference of the
//     ratio line);
//   BM_StepChangeBetweenMocks: the next step's picture built, grabbed and blurred and its first
//     frame drawn, back and forth between the chat and the group's details (goal: under 100 ms).
// After the run a line gives building and painting over painting alone. On a shared machine
// compare runs of --benchmark_min_time=1 --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true.

#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_core/intro/intro_state.h"
#include "zanth_core/intro/zanth_intro.h"
#include "zanth_messenger/pages/intro/mock_room_page.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>

using namespace zanth;
using namespace zanth::intro;

namespace {

messenger::MockRoomPage::Flags allMessages() {
    messenger::MockRoomPage::Flags flags;
    flags.highlightMessage = true;
    flags.showLinkMessage = true;
    flags.forwardedMessage = true;
    return flags;
}

void paintPage(QWidget& page, QImage& frame) {
    QPainter painter(&frame);
    page.render(&painter);
}

void BM_MockRoomPageBuildAndPaint(benchmark::State& state) {
    KitContext kit;
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        messenger::MockRoomPage page(kit, allMessages());
        page.setAttribute(Qt::WA_DontShowOnScreen);
        page.resize(1280, 720);
        page.show();
        QCoreApplication::processEvents();
        if (page.historyRows().size() != 8) {
            state.SkipWithError("not all eight messages are shown");
            break;
        }
        paintPage(page, frame);
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_MockRoomPageBuildAndPaint)->Unit(benchmark::kMillisecond);

void BM_MockRoomPagePaint(benchmark::State& state) {
    KitContext kit;
    QImage frame(1280, 720, QImage::Format_ARGB32_Premultiplied);
    messenger::MockRoomPage page(kit, allMessages());
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(1280, 720);
    page.show();
    QCoreApplication::processEvents();
    paintPage(page, frame);
    for (auto _ : state) {
        paintPage(page, frame);
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_MockRoomPagePaint)->Unit(benchmark::kMillisecond);

// The messenger tour running over a window, all its steps set up.
struct Tour {
    Tour() {
        ServiceRegistry::instance().reset();
        ServiceRegistry::instance().registerSingleton<KitContext>(kit);
        settings = std::make_unique<ZanthSettings>(SettingsStores{dir.filePath("prefs.ini"), nullptr});
        window.resize(1280, 720);
        new ZanthOverlayHost(*kit, &window);
        window.show();
        IntroState::Collaborators c;
        c.settings = settings.get();
        c.overlayView = [this](IntroState& s) -> QWidget* { return new ZanthIntro(*kit, s); };
        store = std::make_unique<IntroState>(c);
        auto initializing = store->initialize(IntroModule::messenger, true);
        Q_UNUSED(initializing);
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
        while (t.elapsed() < 5000 && intro() && intro()->blurred().isNull())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    std::shared_ptr<KitContext> kit = std::make_shared<KitContext>();
    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    QWidget window;
    std::unique_ptr<IntroState> store;
};

void BM_StepChangeBetweenMocks(benchmark::State& state) {
    Tour tour;
    // The chat's bar, then the group's details: two pictures of two kinds.
    constexpr int kChatStep = 12;
    tour.store->start(&tour.window, {}, kChatStep, kChatStep + 2);
    tour.settle();
    ZanthIntro* intro = tour.intro();
    if (!intro) {
        state.SkipWithError("no tour shown");
        return;
    }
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
BENCHMARK(BM_StepChangeBetweenMocks)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_MockRoomPagePaint", "BM_MockRoomPageBuildAndPaint",
                                  "the chat's picture built and painted over painted alone");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
