// The calendar's timetables at 1280x720: a week page of 500 events laid out and painted (goal: under
// 16.7 ms, and within 3 times painting 500 plain rectangles on the same page), and a day page of
// 100 overlapping events laid out and painted (goal: under 16.7 ms); the info dialog of a meeting
// with 300 participants built to its first paint, and the unanswered invitations' page of 50
// invitations built to its first paint (goal: each under 100 ms, side by side with a plain text
// label built and painted at the same size); the production calendar's year with every row shown
// at once built to its first paint (goal: under 100 ms) and one scroll frame of it (goal: under
// 16.7 ms), side by side with a plain label built and painted, and painted alone, at 1280x720.
#include "ratio_reporter.h"
#include "widget_bench_main.h"

#include "zanth_calendar/module/calendar_routes.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/pages/unaccepted_dazez_events_page.h"
#include "zanth_calendar/ui/dazez_calendar_day_view.h"
#include "zanth_calendar/ui/dazez_calendar_event_info_dialog.h"
#include "zanth_calendar/ui/dazez_calendar_week_view.h"
#include "zanth_calendar/stores/dazez_calendar_work_year_view_state_local.h"
#include "zanth_calendar/ui/dazez_calendar_day.h"
#include "zanth_calendar/ui/dazez_calendar_work_year_view.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/utils/async/spawn.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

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
        // The dialog and the page reach the kit and the calendar through the registry; without a
        // repository the dialog fetches nothing, so its card is measured whole.
        auto& registry = ServiceRegistry::instance();
        registry.registerSingleton<KitContext>(std::shared_ptr<KitContext>(&kit, [](KitContext*) {}));
        registry.registerSingleton<DazezCalendarState>(
            std::shared_ptr<DazezCalendarState>(&root, [](DazezCalendarState*) {}));
    }
    // Replaces the week's events.
    void fill(const QList<DazezCalendarEvent>& events, QDate monday = kMonday) {
        root.eventsState()->mergeWindow(events, QDateTime(monday.addDays(-1), QTime(0, 0)),
                                        QDateTime(monday.addDays(8), QTime(0, 0)));
        root.selectedDay().set(QDateTime(monday, QTime(0, 0)));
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

constexpr int kDialogWidth = 600;
constexpr int kDialogHeight = 720;

// Each iteration builds a widget afresh, shows it at the size (the dialog's unless told) and paints
// it once.
template <typename Make> void firstPaints(benchmark::State& state, Make make, QSize size = {kDialogWidth, kDialogHeight}) {
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::unique_ptr<QWidget> widget = make();
        widget->setAttribute(Qt::WA_DontShowOnScreen);
        widget->resize(size);
        widget->show();
        QPainter painter(&frame);
        widget->render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
}

// What every first paint below is set beside: a label built, shown and painted at the same size.
void BM_PlainLabelFirstPaint(benchmark::State& state) {
    rig();
    firstPaints(state, [] { return std::make_unique<QLabel>(QStringLiteral("Встреча по плану разработки")); });
}
BENCHMARK(BM_PlainLabelFirstPaint)->Unit(benchmark::kMillisecond);

void BM_InfoDialogOf300Participants(benchmark::State& state) {
    rig();
    // A coming invitation; with nobody signed in its card stands without the answers' block.
    DazezCalendarEvent meeting =
        benchEvent(1, QDateTime(QDate::currentDate().addDays(7), QTime(10, 0), Qt::LocalTime), 90);
    meeting.noticeType = QStringLiteral("I");
    QList<ZanthUser> people;
    for (int i = 0; i < 300; ++i) {
        ZanthUser user;
        user.upn = QStringLiteral("emp%1@go.lumo.test").arg(i);
        user.email = user.upn;
        user.name = QStringLiteral("Сотрудник");
        user.surname = QStringLiteral("Номер%1").arg(i);
        people << user;
    }
    meeting.setParticipants(people);
    meeting.conversationRoom = QStringLiteral("Большой зал");
    firstPaints(state, [&meeting] {
        return std::make_unique<DazezCalendarEventInfoDialog>(calendarServices(ServiceRegistry::instance()), meeting, false);
    });
}
BENCHMARK(BM_InfoDialogOf300Participants)->Unit(benchmark::kMillisecond);

void BM_UnansweredPageOf50(benchmark::State& state) {
    Rig& r = rig();
    // Only invitations still to come count: a day ahead of the real clock.
    const QDate ahead = QDate::currentDate().addDays(7);
    QList<DazezCalendarEvent> invitations;
    for (int i = 0; i < 50; ++i) {
        DazezCalendarEvent e = benchEvent(i, QDateTime(ahead, QTime(8, 0).addSecs(i * 10 * 60), Qt::LocalTime), 30);
        e.noticeType = QStringLiteral("I");
        invitations << e;
    }
    r.fill(invitations, ahead);
    firstPaints(state, [] { return std::make_unique<UnacceptedDazezEventsPage>(calendarServices(ServiceRegistry::instance())); });
    // The cards drawn, not the placeholders or the empty look.
    const UnacceptedDazezEventsPage page(calendarServices(ServiceRegistry::instance()));
    state.counters["invitations"] =
        page.look() == UnacceptedDazezEventsPage::Look::cards ? double(r.root.todayUnacceptedEvents().size()) : 0;
}
BENCHMARK(BM_UnansweredPageOf50)->Unit(benchmark::kMillisecond);

// The year of the clock with its weekends off and a holiday and a shortened day a month, as a
// production calendar gives them.
DazezCalendarWorkYearViewStateLocal* benchYear() {
    Rig& r = rig();
    DazezCalendarWorkYearViewStateLocal* year = r.root.workYearViewStateLocal();
    if (!year)
        return nullptr;
    if (year->workYearItems().isEmpty()) {
        bool done = false;
        spawn(year, [](DazezCalendarWorkYearViewStateLocal* y, bool* finished) -> QCoro::Task<void> {
            auto starting = y->initialize();
            co_await std::move(starting);
            *finished = true;
        }(year, &done), "the bench's year");
        QDeadlineTimer deadline(5000);
        while (!done && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QHash<QString, Day> days;
        const int y = year->workYearItemsYear();
        for (QDate d(y, 1, 1); d.year() == y; d = d.addDays(1)) {
            Day day;
            day.date = QDateTime(d, QTime(0, 0), Qt::UTC);
            if (d.dayOfWeek() >= 6)
                day.type = DayType::WEEKEND;
            else if (d.day() == 8)
                day.type = DayType::HOLIDAY;
            else if (d.day() == 7)
                day.type = DayType::SHORT;
            else
                continue;
            days.insert(d.toString(QStringLiteral("yyyy.MM.dd")), day);
        }
        year->setDays(days);
    }
    return year;
}

void BM_PlainLabelWindowFirstPaint(benchmark::State& state) {
    rig();
    firstPaints(state, [] { return std::make_unique<QLabel>(QStringLiteral("Производственный календарь")); },
                QSize(kWidth, kHeight));
}
BENCHMARK(BM_PlainLabelWindowFirstPaint)->Unit(benchmark::kMillisecond);

std::unique_ptr<DazezCalendarWorkYearView> benchYearView(CalendarViewContext& context) {
    auto view = std::make_unique<DazezCalendarWorkYearView>(context);
    // Every row at once: the frame holds the whole year, not the first rows of its appearance.
    view->setStaggerMs(0);
    return view;
}

void BM_WorkYearFirstPaint(benchmark::State& state) {
    Rig& r = rig();
    if (!benchYear()) {
        state.SkipWithError("no year store");
        return;
    }
    r.root.selectedDay().set(QDateTime(QDate(r.root.workYearViewStateLocal()->workYearItemsYear(), 6, 10), QTime(0, 0)));
    CalendarViewContext context{r.kit, r.root, {}};
    std::size_t cells = 0;
    firstPaints(
        state,
        [&] {
            auto view = benchYearView(context);
            cells = std::size_t(view->findChildren<DazezCalendarDay*>().size());
            return view;
        },
        QSize(kWidth, kHeight));
    state.counters["cells"] = double(cells);
}
BENCHMARK(BM_WorkYearFirstPaint)->Unit(benchmark::kMillisecond);

// What a scroll frame is set beside: a plain label of the window's size painted once.
void BM_PlainLabelWindowFrame(benchmark::State& state) {
    rig();
    QLabel label(QStringLiteral("Производственный календарь"));
    label.setAttribute(Qt::WA_DontShowOnScreen);
    label.resize(kWidth, kHeight);
    label.show();
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&frame);
        label.render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PlainLabelWindowFrame)->Unit(benchmark::kMillisecond);

// The column moved by a wheel's step and the window painted, down the year and back up.
void BM_WorkYearScrollFrame(benchmark::State& state) {
    Rig& r = rig();
    if (!benchYear()) {
        state.SkipWithError("no year store");
        return;
    }
    CalendarViewContext context{r.kit, r.root, {}};
    auto view = benchYearView(context);
    view->setAttribute(Qt::WA_DontShowOnScreen);
    view->resize(kWidth, kHeight);
    view->show();
    QCoreApplication::processEvents();
    QScrollBar* bar = view->verticalScrollBar();
    if (bar->maximum() <= 0) {
        state.SkipWithError("nothing to scroll");
        return;
    }
    QImage frame(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    int step = 120;
    for (auto _ : state) {
        if (bar->value() + step > bar->maximum() || bar->value() + step < 0)
            step = -step;
        bar->setValue(bar->value() + step);
        QPainter painter(&frame);
        view->render(&painter);
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["range"] = double(bar->maximum());
}
BENCHMARK(BM_WorkYearScrollFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter("BM_WeekPagePlainRects", "BM_WeekPageOf500",
                                  "the week page of 500 events / 500 plain rectangles");
    const int code = bench::runWidgetBenchmarks(argc, argv, &reporter);
    reporter.printRatio();
    reporter.printRatio("BM_PlainLabelFirstPaint", "BM_InfoDialogOf300Participants",
                        "the info dialog of 300 participants / a plain label");
    reporter.printRatio("BM_PlainLabelFirstPaint", "BM_UnansweredPageOf50",
                        "the unanswered page of 50 invitations / a plain label");
    reporter.printRatio("BM_PlainLabelWindowFirstPaint", "BM_WorkYearFirstPaint",
                        "the year of the production calendar, every row shown / a plain label");
    reporter.printRatio("BM_PlainLabelWindowFrame", "BM_WorkYearScrollFrame",
                        "a scroll frame of the year / a plain label painted");
    return code;
}
