// The home page at 1280x720 over fakes in every section: its first paint (built, laid out and
// painted), one tick of the moving background beside the same frame with the background still,
// and the page left open in a window for 10 s with the background moving: the share of a core the
// process spends and the background's paints a second (goal: under 2 % of a core).

#include "app/zanth_workspace/home/spy_home_sources.h"
#include "ratio_reporter.h"
#include "widget_bench_main.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_workspace/home/pages/home_page.h"
#include "zanth_workspace/home/ui/dynamic_background.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <ctime>

#include <memory>

using namespace zanth;
using namespace zanth::workspace;
using namespace home_testing;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// A rig whose every source has something to show.
struct FullRig : HomeRig {
    FullRig() {
        stories->count = 8;
        score->quarter = true;
        news->count = 5;
        appeals->ids = QStringList{"17", "23"};
        const QDateTime now = QDateTime::currentDateTime();
        calendar->dayEvents = QList<HomeCalendarEvent>{
            {"1", "Планёрка отдела", now.addSecs(1800), now.addSecs(3600), {}},
            {"2",
             "Обзор квартальных планов с руководителями направлений",
             now.addSecs(7200),
             now.addSecs(9000),
             {}},
        };
        calendar->lastSuccess = now;
        MailboxMessage mail;
        mail.subject = QStringLiteral("Отчёт за март");
        mail.href = QStringLiteral("/mail/1");
        mail.from = MailboxUser{QStringLiteral("Соколова Анна"), {}, {}, {}};
        mail.date = now;
        mail.isRead = false;
        this->mail->recent = QList<MailboxMessage>{mail, mail};
        context.kit = &kit;
        context.state = home.get();
        context.tabs = homeTabs.get();
        context.channelRoomId = [](messenger::MessengerKnownChannel) {
            return QStringLiteral("!room:stand");
        };
    }
    KitContext kit;
    HomePagesContext context;
};

void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void BM_HomePageFirstPaint(benchmark::State& state) {
    FullRig rig;
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = std::make_unique<HomePage>(rig.context);
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(kWidth, kHeight);
        page->show();
        QPainter painter(&frame);
        page->render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        page.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HomePageFirstPaint)->Unit(benchmark::kMillisecond);

// One frame of the page after the background moved on by a 60 Hz step (animated), or the same
// frame over the still page colour.
void backgroundTick(benchmark::State& state, bool animated) {
    FullRig rig;
    rig.home->setDynamicBackground(animated);
    HomePage page(rig.context);
    page.setAttribute(Qt::WA_DontShowOnScreen);
    page.resize(kWidth, kHeight);
    page.show();
    settle();
    auto* background = page.findChild<DynamicBackgroundContainer*>();
    if (animated && (!background || !background->isAnimating())) {
        state.SkipWithError("the background does not move");
        return;
    }
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    int ms = 0;
    for (auto _ : state) {
        ms = (ms + 16) % DynamicBackgroundContainer::kPeriodMs;
        if (animated)
            background->moveTo(ms);
        QPainter painter(&frame);
        page.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_HomePageStillFrame(benchmark::State& state) {
    backgroundTick(state, false);
}
BENCHMARK(BM_HomePageStillFrame)->Unit(benchmark::kMillisecond);

void BM_HomePageBackgroundTick(benchmark::State& state) {
    backgroundTick(state, true);
}
BENCHMARK(BM_HomePageBackgroundTick)->Unit(benchmark::kMillisecond);

// Counts the paints a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// The page shown in a window (painted through the window's backing store, as on a screen) with
// nothing moving but the background, for 10 s.
void BM_HomePageLeftOpen(benchmark::State& state) {
    FullRig rig;
    rig.home->setDynamicBackground(true);
    for (auto _ : state) {
        HomePage page(rig.context);
        page.resize(kWidth, kHeight);
        page.show();
        const auto runFor = [](int ms) {
            QEventLoop loop;
            QTimer::singleShot(ms, &loop, &QEventLoop::quit);
            loop.exec();
        };
        runFor(1000);
        auto* background = page.findChild<DynamicBackgroundContainer*>();
        if (!background || !background->isAnimating()) {
            state.SkipWithError("the background does not move");
            return;
        }
        PaintCounter counter;
        background->installEventFilter(&counter);
        const std::clock_t cpuStart = std::clock();
        QElapsedTimer open;
        open.start();
        runFor(10000);
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double wall = open.elapsed() / 1000.0;
        state.counters["core_percent"] = 100.0 * cpu / wall;
        state.counters["paints_per_s"] = counter.paints / wall;
        background->removeEventFilter(&counter);
    }
}
BENCHMARK(BM_HomePageLeftOpen)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_HomePageStillFrame", "BM_HomePageBackgroundTick",
                                  "a background tick / the same frame still");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
