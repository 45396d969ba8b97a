// The calendar's timetables at 1280x720: a week page of 500 events laid out and painted (goal: under
// 16.7 ms, and within 3 times painting 500 plain rectangles on the same page), and a day page of
// 100 overlapping events laid out and painted (goal: under 16.7 ms).
#include "ratio_reporter.h"
#include "widget_bench_main.h"

#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/ui/dazez_calendar_day_view.h"
#include "zanth_calendar/ui/dazez_calendar_week_view.h"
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
const QDate kMonday(2025, 3, 3);

struct Rig {
    Rig() {
        spawn(&root, root.initialize(), "the bench's root");
        QDeadlineTimer deadline(5000);
        while (!root.isInitialized() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        root.eventsState()->loadNetworkState().setLoading(false);
    }
    // Replaces the week's events.
    void fill(const QList<DazezCalendarEvent>& events) {
        root.eventsState()->mergeWindow(events, QDateTime(kMonday.addDays(-1), QTime(0, 0)),
                                        QDateTime(kMonday.addDays(8), QTime(0, 0)));
        root.selectedDay().set(QDateTime(kMonday, QTime(0, 0)));
    }
    KitContext kit;
    DazezCalendarState root{DazezCalendarState::Collaborators{}};
};

Rig& rig() {
    static Rig instance;
    return instance;
}

DazezCalendarEvent benchEvent(int n, QDateTime start, int minutes) {
    DazezCalendarEvent e(start, start.addSecs(minutes * 60));
    e.id = QStringLiteral("B%1").arg(n);
    e.setTitle(QStringLiteral("Встреча %1 по плану разработки").arg(n));
    e.noticeType = n % 4 ? QStringLiteral("A") : QStringLiteral("I");
    return e;
}

// 500 events over the week's seven days, many of them overlapping.
QList<DazezCalendarEvent> weekOf500() {
    QList<DazezCalendarEvent> events;
    for (int i = 0; i < 500; ++i)
        events << benchEvent(i, QDateTime(kMonday.addDays(i % 7), QTime(7, 0).addSecs((i / 7) * 11 * 60), Qt::LocalTime),
                             30 + (i % 5) * 15);
    return events;
}

QList<DazezCalendarEvent> dayOf100() {
    QList<DazezCalendarEvent> events;
    for (int i = 0; i < 100; ++i)
        events << benchEvent(i, QDateTime(kMonday, QTime(9, 0).addSecs(i * 60), Qt::LocalTime), 120);
    return events;
}

// One frame of a page: its tiles laid out afresh, then painted whole.
template <typename View, typename Page> void pageFrame(benchmark::State& state, const QList<DazezCalendarEvent>& events,
                                                       bool plain) {
    Rig& r = rig();
    r.fill(events);
    CalendarViewContext context{r.kit, r.root, {}};
    View view(context);
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.resize(kWidth, kHeight);
    view.show();
    QCoreApplication::processEvents();
    auto* page = static_cast<Page*>(view.currentPage());
    if (!page) {
        state.SkipWithError("no page");
        return;
    }
    QImage frame(page->size(), QImage::Format_ARGB32_Premultiplied);
    std::size_t tiles = 0;
    for (auto _ : state) {
        if (plain) {
            // The baseline: a plain rectangle for each event, where it would stand uncollapsed.
            QPainter painter(&frame);
            const double d = page->width() / 7.0;
            for (const DazezCalendarEvent& e : events) {
                const QTime start = e.start.time();
                painter.fillRect(QRectF((e.start.date().dayOfWeek() - 1) * d, start.hour() * 60 + start.minute(), d,
                                        double(e.start.secsTo(e.end)) / 60),
                                 QColor::fromRgba(0xFFE2F6E2));
            }
        } else {
            page->resize(page->width() + 1, page->height());
            page->resize(page->width() - 1, page->height());
            QPainter painter(&frame);
            page->render(&painter);
        }
        tiles = std::size_t(page->itemCount());
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["tiles"] = double(tiles);
}

void BM_WeekPagePlainRects(benchmark::State& state) {
    pageFrame<DazezCalendarWeekView, DazezCalendarWeekPage>(state, weekOf500(), true);
}
BENCHMARK(BM_WeekPagePlainRects)->Unit(benchmark::kMillisecond);

void BM_WeekPageOf500(benchmark::State& state) {
    pageFrame<DazezCalendarWeekView, DazezCalendarWeekPage>(state, weekOf500(), false);
}
BENCHMARK(BM_WeekPageOf500)->Unit(benchmark::kMillisecond);

void BM_DayPageOf100Overlapping(benchmark::State& state) {
    pageFrame<DazezCalendarDayView, DazezCalendarSchedule>(state, dayOf100(), false);
}
BENCHMARK(BM_DayPageOf100Overlapping)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_WeekPagePlainRects", "BM_WeekPageOf500",
                                  "the week page of 500 events / 500 plain rectangles");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    return code;
}
