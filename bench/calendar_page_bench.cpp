// The calendar page at 1280x720 in its list mode over seven days of 20 events each: from its
// making to its first paint (goal: under 100 ms), and one frame of the week strip's swipe, the
// strip half way to the next week (goal: under 16.7 ms), beside the same frame at rest.
#include "ratio_reporter.h"
#include "widget_bench_main.h"

#include "zanth_calendar/pages/dazez_calendar_page.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/dazez_calendar_weeks_inline.h"
#include "zanth_calendar/ui/horizontal_pager.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/utils/async/spawn.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QPainter>

#include <memory>

using namespace zanth;
using namespace zanth::calendar;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Handling one event can post another, such as a layout request followed by a repaint, so several
// turns are taken instead of one.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The root store started without a back end, its week filled, and a password gate that keeps the
// page from loading anything.
struct Rig {
    // Initialization needs the event loop to finish, so the loop is turned here until the store
    // reports ready or five seconds pass. The events are merged after that wait, and the selected
    // day is set last.
    Rig() {
        spawn(&root, root.initialize(), "the bench's root");
        QDeadlineTimer deadline(5000);
        while (!root.isInitialized() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        notes.setAuthStatus(DazezNotesAuthStatus::notRegistered);
        const QDate monday(2025, 3, 3);
        QList<DazezCalendarEvent> events;
        for (int d = 0; d < 7; ++d)
            for (int i = 0; i < 20; ++i) {
                // The day's 20 events start every half hour from 08:00 to 17:30. Those whose
                // number divides by three last 90 minutes and the rest 30, so event 0 runs until
                // 09:30 and overlaps events 1 and 2.
                const QDateTime start(monday.addDays(d), QTime(8, 0).addSecs(i * 1800), Qt::LocalTime);
                DazezCalendarEvent e(start, start.addSecs(i % 3 ? 1800 : 5400));
                // Day and number together make the id unique across the 140 events, for example
                // E2-5.
                e.id = QStringLiteral("E%1-%2").arg(d).arg(i);
                e.setTitle(QStringLiteral("Встреча команды разработки номер %1 с обсуждением планов").arg(i));
                e.noticeType = i % 4 ? QStringLiteral("A") : QStringLiteral("I");
                e.modified = i % 7 == 0;
                events << e;
            }
        root.eventsState()->mergeWindow(events, QDateTime(monday, QTime(0, 0)), QDateTime(monday.addDays(7), QTime(0, 0)));
        // The events were merged directly and not loaded, so the loading flag is cleared by hand.
        root.eventsState()->loadNetworkState().setLoading(false);
        root.selectedDay().set(QDateTime(monday, QTime(0, 0)));
    }
    // Members are destroyed in reverse order, so the kit outlives the root store and the notes.
    KitContext kit;
    DazezCalendarState root{DazezCalendarState::Collaborators{}};
    DazezNotesState notes{DazezNotesState::Collaborators{}};
};

// Made on first use, within a benchmark's run and not during static initialization, then shared by
// the benchmarks here.
Rig& rig() {
    static Rig instance;
    return instance;
}

std::unique_ptr<DazezCalendarPage> makePage() {
    Rig& r = rig();
    auto page = std::make_unique<DazezCalendarPage>(CalendarViewContext{r.kit, r.root, {}}, &r.notes,
                                                    QStringLiteral("2025.03.03"));
    // Set before show(), so the page goes through showing and layout without a window appearing on
    // the screen.
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->resize(kWidth, kHeight);
    page->show();
    return page;
}

void BM_CalendarPageFirstPaint(benchmark::State& state) {
    // Builds the shared stores before the timed loop; otherwise the first pass would pay for them.
    rig();
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        auto page = makePage();
        // The first frame: what the page shows once it was made and laid out.
        QCoreApplication::processEvents();
        QPainter painter(&frame);
        page->render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
        // Destroying the page and handling the events it leaves behind are kept out of the figure,
        // and the next pass starts with a drained queue.
        state.PauseTiming();
        page.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CalendarPageFirstPaint)->Unit(benchmark::kMillisecond);

// Both strip benchmarks run this same loop, so their ratio shows what moving the strip adds to a
// frame.
void stripFrame(benchmark::State& state, bool sliding) {
    auto page = makePage();
    // The page's start-up work is finished here, so the loop measures repeated frames and not the
    // first one.
    settle();
    DazezCalendarWeeksInline* strip = page->appBar() ? page->appBar()->bottomView()->weekStrip() : nullptr;
    if (!strip) {
        state.SkipWithError("no week strip");
        return;
    }
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        if (sliding) {
            // The offset steps through thirtieths of the strip's width, from 1/30 to 29/30 and
            // then back to 0. On a strip 1280 wide, step 15 gives -640, half way to the next week.
            // No two frames in a row share an offset, so a picture kept from the last frame does
            // not fit the next.
            step = (step + 1) % 30;
            strip->pager()->setOffset(-double(step) * strip->width() / 30.0);
        }
        QPainter painter(&frame);
        page->render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    strip->pager()->setOffset(0);
}

void BM_CalendarStripAtRest(benchmark::State& state) {
    stripFrame(state, false);
}
BENCHMARK(BM_CalendarStripAtRest)->Unit(benchmark::kMillisecond);

void BM_CalendarStripSwipeFrame(benchmark::State& state) {
    stripFrame(state, true);
}
BENCHMARK(BM_CalendarStripSwipeFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_CalendarStripAtRest", "BM_CalendarStripSwipeFrame",
                                  "a frame of the swipe / the same frame at rest");
    // The run comes before the ratio, which needs both times, and its exit code is passed on to
    // the caller.
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
