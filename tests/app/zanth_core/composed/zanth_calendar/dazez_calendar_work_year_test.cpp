// The production calendar's year: its rows and scroll offsets per year, the store's counts and
// nearest day off over the built-in calendar (the stand's service answering 204), the view in the
// calendar page's year mode with its staggered rows, and the day and working-hours sheets.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "common/manual_timers.h"
#include "zanth_calendar/models/day_kind.h"
#include "zanth_calendar/module/calendar_routes.h"
#include "zanth_calendar/pages/dazez_calendar_page.h"
#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/stores/dazez_calendar_work_year_view_state_local.h"
#include "zanth_calendar/ui/dazez_calendar_day.h"
#include "zanth_calendar/ui/dazez_calendar_day_info.h"
#include "zanth_calendar/ui/dazez_calendar_event_list_view.h"
#include "zanth_calendar/ui/dazez_calendar_work_year_view.h"
#include "zanth_calendar/utils/work_year_items.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_empty_section.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScrollBar>
#include <QScrollArea>
#include <QTest>
#include <QUrlQuery>
#include <QVariantAnimation>

#include <ctime>

namespace zanth::calendar {
namespace {

// Uses the process's zone, which the fixture sets to Moscow before its first call.
QDateTime yearAt(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// Headers and week rows share one list. This keeps the rows in their order, so first() and last()
// are the year's outer weeks.
QList<WorkYearItem> weeks(const QList<WorkYearItem>& items) {
    QList<WorkYearItem> out;
    for (const WorkYearItem& item : items)
        if (item.isWeek())
            out << item;
    return out;
}

QStringList headers(const QList<WorkYearItem>& items) {
    QStringList out;
    for (const WorkYearItem& item : items)
        if (!item.isWeek())
            out << item.name;
    return out;
}

// The days a row shows: those of its month.
QList<int> shown(const WorkYearItem& row) {
    // A row spans seven days from its Monday, and the days of other months are hidden. For the
    // first row of 2026, from 29 December, the three December days drop out and 1 to 4 January
    // remain.
    QList<int> out;
    for (const QDate& d : row.days())
        if (!row.isOutOfMonth(d))
            out << d.day();
    return out;
}

TEST(WorkYearItems, EachYearHasTwelveHeadersAndItsWeeksSplitAtTheMonths) {
    const QList<WorkYearItem> y2026 = buildWorkYearItems(2026);
    const QStringList months = {"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь",
                                "Июль", "Август", "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
    EXPECT_EQ(headers(y2026), months);
    ASSERT_EQ(y2026.first().name, "Январь");
    const WorkYearItem first = y2026.at(1);
    // The index counts rows from the Monday before 1 January, while number() is the calendar week.
    // Here both are 1; the table below has years where they differ.
    EXPECT_EQ(first.index, 1);
    EXPECT_EQ(first.monday, QDate(2025, 12, 29));
    EXPECT_EQ(first.number(), 1);
    EXPECT_EQ(shown(first), (QList<int>{1, 2, 3, 4}));
    // Row 5 ends January, then "Февраль" and row 5 again with 1 February alone.
    EXPECT_EQ(y2026.at(5).index, 5);
    // With January's header at position 0, position and row index agree through January. A month
    // boundary inside a week then adds both a header and a second row with the same index, so from
    // February on they drift apart.
    EXPECT_EQ(shown(y2026.at(5)), (QList<int>{26, 27, 28, 29, 30, 31}));
    EXPECT_EQ(y2026.at(6).name, "Февраль");
    EXPECT_EQ(y2026.at(7).index, 5);
    EXPECT_EQ(y2026.at(7).month, 2);
    EXPECT_EQ(shown(y2026.at(7)), QList<int>{1});
    int last = 0;
    for (const WorkYearItem& row : weeks(y2026))
        last = std::max(last, row.index);
    // Weeks split between months keep one index, so the highest counts weeks and not list entries:
    // 29 December 2025 plus 52 weeks is 28 December 2026.
    EXPECT_EQ(last, 53);
    EXPECT_EQ(shown(y2026.last()), (QList<int>{28, 29, 30, 31}));

    // The years cover the edges of the layout. 1 January 2028 is a Saturday, so its row still
    // belongs to week 52 of the year before, though it is the first row; 2021 begins in week 53 in
    // the same way, and 2029 ends with a row for the 31st alone.
    const struct {
        int year;
        QList<int> firstRow;
        int firstNumber;
        QList<int> lastRow;
        bool headerFirst;
    } years[] = {
        {2029, {1, 2, 3, 4, 5, 6, 7}, 1, {31}, true},         // begins on a Monday
        {2028, {1, 2}, 52, {25, 26, 27, 28, 29, 30, 31}, true}, // ends on a Sunday
        {2022, {1, 2}, 52, {26, 27, 28, 29, 30, 31}, true},     // begins on a Saturday
        {2021, {1, 2, 3}, 53, {27, 28, 29, 30, 31}, true},      // begins on a Friday
    };
    for (const auto& y : years) {
        const QList<WorkYearItem> items = buildWorkYearItems(y.year);
        EXPECT_EQ(headers(items), months) << y.year;
        EXPECT_FALSE(items.first().isWeek()) << y.year;
        EXPECT_FALSE(items.last().name.size()) << y.year << ": no header after the last row";
        const QList<WorkYearItem> rows = weeks(items);
        EXPECT_EQ(shown(rows.first()), y.firstRow) << y.year;
        EXPECT_EQ(rows.first().number(), y.firstNumber) << y.year;
        EXPECT_EQ(shown(rows.last()), y.lastRow) << y.year;
        EXPECT_EQ(rows.last().month, 12) << y.year;
        // Every day of the year shows exactly once.
        QSet<QDate> days;
        // The two halves of a split week have the same seven days, and hiding the other month's
        // days makes them complement each other. A day hidden in both would lower the count, and a
        // day shown in both would trip the duplicate check. The year is compared too, so dates of
        // the neighbouring years stay out of the set.
        for (const WorkYearItem& row : rows)
            for (const QDate& d : row.days())
                if (!row.isOutOfMonth(d) && d.year() == y.year) {
                    EXPECT_FALSE(days.contains(d)) << d.toString().toStdString();
                    days.insert(d);
                }
        EXPECT_EQ(days.size(), QDate(y.year, 1, 1).daysInYear()) << y.year;
    }
    // The first row of 2029 starts on 1 January: its header comes before it.
    EXPECT_EQ(buildWorkYearItems(2029).first().name, "Январь");
}

TEST(WorkYearItems, TheScrollGoesToTheMonthsFirstRowOrItsHeader) {
    const QList<WorkYearItem> y2026 = buildWorkYearItems(2026);
    // The row is the week's index, not the position in the list: 1 June 2026 opens week 23,
    // although headers and split weeks put it further down. February's row is 5, the week it
    // shares with January.
    const struct {
        int month;
        int offset;
        int row;
    } cases[] = {{1, 44, 1}, {2, 244, 5}, {6, 1260, 23}, {12, 2712, 49}};
    for (const auto& c : cases) {
        const auto target = workYearScrollTarget(y2026, 2026, c.month);
        ASSERT_TRUE(target) << c.month;
        EXPECT_EQ(target->offset, c.offset) << c.month;
        EXPECT_EQ(target->rowIndex, c.row) << c.month;
    }
    // December of 2027 (1 January a Friday): not the first row, whose hidden days are 2026's.
    const QList<WorkYearItem> y2027 = buildWorkYearItems(2027);
    const auto december = workYearScrollTarget(y2027, 2027, 12);
    ASSERT_TRUE(december);
    // The first row of 2027 starts on 28 December 2026, so a search for any date in December would
    // stop at the top of the list. The lower bound rules that out.
    EXPECT_GT(december->offset, 2000);
    EXPECT_EQ(december->rowIndex, 49);
    // A month that the rows do not hold gives no target instead of an offset of zero, so a caller
    // has to test the result first.
    EXPECT_FALSE(workYearScrollTarget(y2026, 2026, 13));
    // The sheets' week: counted from the Monday before 1 January, not the ISO number.
    EXPECT_EQ(workYearWeekIndex(QDate(2022, 1, 1)), 1);
    // 1 January 2022 is a Saturday in the week from 27 December, which counts as week 1. Monday
    // the 3rd therefore opens week 2, where the ISO number would be 1.
    EXPECT_EQ(workYearWeekIndex(QDate(2022, 1, 3)), 2);
    EXPECT_EQ(workYearWeekIndex(QDate(2026, 12, 31)), 53);
}

TEST(DayKinds, NamesAndColoursByKind) {
    // The colours are ARGB, so the first two digits are the opacity. In the light theme the
    // weekend's is 0xE9 and the other kinds' is full, so a comparison of red, green and blue alone
    // would miss a difference.
    const struct {
        DayType type;
        const char* name;
        QRgb light;
        QRgb dark;
    } kinds[] = {
        {DayType::WORKDAY, "Обычный рабочий день", 0xFF000000, 0xFFFFFFFF},
        {DayType::HOLIDAY, "Праздничный день", 0xFFF23030, 0xFFFF8080},
        {DayType::SHORT, "Сокращённый день", 0xFFFF881B, 0xFFFFA552},
        {DayType::WEEKEND, "Выходной день", 0xE9FF3131, 0xFFFF8080},
        {DayType::VACATION, "Ваш отпуск", 0xFF0047FF, 0xFF6DABF3},
    };
    for (const auto& k : kinds) {
        EXPECT_EQ(dayKindName(k.type), QString::fromUtf8(k.name));
        EXPECT_EQ(dayKindColour(k.type, true), k.light) << k.name;
        EXPECT_EQ(dayKindColour(k.type, false), k.dark) << k.name;
    }
}

// The tests here use the stores from the service registry, as the app's pages do, and a hidden
// window that hosts the sheets and dialogs. SetUp fixes zone and clock, makes the service answer
// without days, and initializes the root store and then the year's store. Each test then selects a
// day and reads counts, sheets or the page.
class WorkYearStand : public testing_support::SignedInStand {
protected:
    // The zone is set before the manual clock is built, since its start is a local time. The
    // stand's mode is changed before the year's store is initialized, so that its first load
    // already falls back to the built-in days.
    void SetUp() override {
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", "Europe/Moscow");
        tzset();
        timers = std::make_unique<testing_support::ManualTimers>(yearAt(2024, 5, 15, 14, 5));
        SignedInStand::SetUp();
        if (HasFatalFailure())
            return;
        stand.control("PUT", "/_stand/clock", R"({"today": "2024-05-15", "zone": "Europe/Moscow"})");
        // The service gives nothing: the built-in calendar of 2021 to 2024 stands in.
        stand.control("PUT", "/_stand/calendar/days", R"({"mode": "noContent"})");
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"},
                                              {"email", "Ivan.Petrov@go.lumo.test"}});
        ServiceRegistry::instance().get<DazezNotesState>().setAuthStatus(DazezNotesAuthStatus::authorized);
        // The sheets and dialogs open over this window.
        window.resize(1000, 760);
        host = new ZanthOverlayHost(ServiceRegistry::instance().get<KitContext>(), &window);
        ServiceRegistry& registry = ServiceRegistry::instance();
        // The modals must open in this fixture's overlay host, so an instance registered earlier
        // is taken out before the new one goes in.
        if (registry.isRegistered<ZanthModals>())
            registry.unregister<ZanthModals>();
        registry.registerSingleton<ZanthModals>(std::make_shared<ZanthModals>(registry.get<KitContext>(), *host));
        // Set before show(): the widget then counts as visible, which the searches for shown
        // sheets rely on, while nothing appears on a screen.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        runSync(root().initialize());
        // The year's store is reached by pointer, so the check comes before the first use of it.
        ASSERT_TRUE(year());
        runSync(year()->initialize());
        stand.clearRequests();
    }
    // The base goes first, while the manual clock is still there for whatever its teardown stops.
    // The zone is restored after both.
    void TearDown() override {
        SignedInStand::TearDown();
        timers.reset();
        qputenv("TZ", m_oldTz);
        tzset();
    }
    static DazezCalendarState& root() { return ServiceRegistry::instance().get<DazezCalendarState>(); }
    static DazezCalendarWorkYearViewStateLocal* year() { return root().workYearViewStateLocal(); }
    // Turns the event loop until the condition holds or the real-time limit passes. It reports
    // nothing on a timeout, so the caller has to assert the condition afterwards.
    static void settleUntil(const std::function<bool()>& done, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // A few passes, because handling one event can post another. It is meant for steps with no
    // condition to wait for, such as showing that something has not happened.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    void select(int y, int m, int d) { root().selectedDay().set(yearAt(y, m, d)); }
    // The day's meetings loaded through the sheet's store, the floor passed by hand.
    void loadDay(int y, int m, int d) {
        DazezEventsForDayStateLocal& events = year()->eventsForDayStateLocal();
        // The load is started and not waited for, because it ends only when the manual clock
        // moves, and that happens further down in this same function.
        bool done = false;
        spawn(&events, [&]() -> QCoro::Task<void> {
            auto loading = events.loadEventsForDay(yearAt(y, m, d));
            co_await std::move(loading);
            done = true;
        }(), "the test's day");
        // The request has to be out and its timer running before the clock is advanced by 300 ms,
        // so the loop is turned first. A load that finishes early ends the wait too.
        settleUntil([&] { return stand.requests("/lumo-calendar/api/v1/event").size() > 0 || done; });
        settle();
        timers->advance(std::chrono::milliseconds(300));
        settleUntil([&] { return done; });
    }
    // Returns the first visible widget of the type under the window, or null. Hidden ones are
    // passed over, so a closed sheet that still exists is not taken for an open one.
    template <typename T> T* shownWidget() const {
        for (T* t : window.findChildren<T*>())
            if (t->isVisible())
                return t;
        return nullptr;
    }
    // Builds the page through the app's own route, so the test covers the route's wiring too. The
    // caller owns the result. The page has to be initialized and have its app bar before the view
    // mode changes; MONTH is the mode in which it shows the year.
    std::unique_ptr<DazezCalendarPage> yearPage() {
        RouteTable& routes = ServiceRegistry::instance().get<ZanthRouter>().routes();
        const int index = routes.indexOf(QStringLiteral("dazez_calendar"));
        std::unique_ptr<DazezCalendarPage> page(qobject_cast<DazezCalendarPage*>(routes.at(index).builder(RouterState{})));
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(920, 720);
        page->show();
        settleUntil([&] { return page->state().isInitialized() && page->appBar(); });
        runSync(root().changeCalendarView(CalendarView::MONTH));
        settle();
        return page;
    }

    std::unique_ptr<testing_support::ManualTimers> timers;
    QWidget window;
    // Owned by the window as its Qt parent, so it is not deleted here.
    ZanthOverlayHost* host = nullptr;

private:
    QByteArray m_oldTz;
};

TEST_F(WorkYearStand, TheCountsOfThePeriodsAndTheirNorms) {
    using P = DazezCalendarWorkYearViewStateLocal::Period;
    // The rows are built for the clock's year. Selecting a day in another year below changes the
    // counts, not this starting point.
    ASSERT_EQ(year()->workYearItemsYear(), 2024);
    select(2024, 5, 8);
    EXPECT_EQ(year()->daysInSelected(P::month), 31);
    // 20 working and 11 other days add up to the month's 31. The short 8 May is among the working
    // ones.
    EXPECT_EQ(year()->workingDaysInSelected(P::month), 20);
    EXPECT_EQ(year()->nonWorkingDaysInSelected(P::month), 11);
    EXPECT_EQ(year()->dayData(QDate(2024, 5, 8)).type, DayType::SHORT) << "8 May counts as a full day";
    // The norm is the days times a fifth of the weekly hours, with one decimal. For 22 days that
    // is 22 × 8 = 176.0, 22 × 7.2 = 158.4 and 22 × 4.8 = 105.6.
    const struct {
        int days;
        const char* h40;
        const char* h36;
        const char* h24;
    } norms[] = {{20, "160.0", "144.0", "96.0"}, {22, "176.0", "158.4", "105.6"}, {21, "168.0", "151.2", "100.8"}};
    for (const auto& n : norms) {
        EXPECT_EQ(DazezCalendarWorkingHoursStandard::norm(n.days, 40), n.h40);
        EXPECT_EQ(DazezCalendarWorkingHoursStandard::norm(n.days, 36), n.h36);
        EXPECT_EQ(DazezCalendarWorkingHoursStandard::norm(n.days, 24), n.h24);
    }
    // A February's quarter sums each month's own length; the half-year and the year likewise.
    select(2024, 2, 10);
    // The leap February makes it 91 days, against 90 a year earlier. Multiplying the selected
    // month's length by three would give 87.
    EXPECT_EQ(year()->daysInSelected(P::quarter), 31 + 29 + 31);
    select(2023, 2, 10);
    EXPECT_EQ(year()->daysInSelected(P::quarter), 31 + 28 + 31);
    EXPECT_EQ(year()->daysInSelected(P::halfYear), 181);
    EXPECT_EQ(year()->daysInSelected(P::year), 365);
    // A year the calendar does not list: every day works.
    select(2030, 3, 3);
    EXPECT_EQ(year()->nonWorkingDaysInSelected(P::year), 0);
    EXPECT_EQ(year()->workingDaysInSelected(P::month), 31);
    EXPECT_EQ(year()->selectedDayData().type, DayType::WORKDAY);
    // The search is bounded. When it finds no day off it returns the selected day itself, so a
    // caller cannot tell this result from a selected day that is off.
    EXPECT_EQ(year()->nearestWeekendToSelected().date(), QDate(2030, 3, 3)) << "none within 366 days";
}

TEST_F(WorkYearStand, TheNearestDayOffAndTheDaysKind) {
    select(2024, 5, 15);
    // 15 May 2024 is a Wednesday, so the search goes forward to Saturday the 18th.
    EXPECT_EQ(year()->nearestWeekendToSelected().date(), QDate(2024, 5, 18));
    select(2024, 5, 18);
    EXPECT_EQ(year()->nearestWeekendToSelected().date(), QDate(2024, 5, 18)) << "a day off is its own nearest";
    EXPECT_EQ(year()->fetchDayTypeName(QDate(2024, 1, 1)), "Праздничный день");
    // The kind and the day's own name are separate: the kind says it is a holiday, the name says
    // which.
    EXPECT_EQ(year()->dayData(QDate(2024, 1, 1)).name, "Новый год");
    EXPECT_EQ(year()->fetchDayTypeColor(QDate(2024, 5, 15), true), 0xFF000000u);
    EXPECT_EQ(year()->fetchDayTypeColor(QDate(2024, 5, 15), false), 0xFFFFFFFFu);
}

TEST_F(WorkYearStand, BadCalendarsNeitherDoubleTheYearNorBreakTheCounts) {
    // A second start while one runs: one year of rows.
    const qsizetype rows = year()->workYearItems().size();
    // A second store beside the registered one, over the same repository and the same selected
    // day. It has not been initialized, so both starts below can overlap, and a selection made
    // through the root store reaches it.
    DazezCalendarWorkYearViewStateLocal fresh(&ServiceRegistry::instance().get<DazezCalendarRepository>(), root().selectedDay());
    int finished = 0;
    for (int i = 0; i < 2; ++i)
        spawn(&fresh, [&]() -> QCoro::Task<void> {
            auto starting = fresh.initialize();
            co_await std::move(starting);
            ++finished;
        }(), "the test's start");
    settleUntil([&] { return finished == 2; });
    // The registered store was started once, so its row count is the measure. If both starts added
    // rows, there would be twice as many, with 24 headers.
    EXPECT_EQ(fresh.workYearItems().size(), rows);
    EXPECT_EQ(headers(fresh.workYearItems()).size(), 12);
    // Ten thousand days, most of them far from the year: the counts read the year's only.
    QHash<QString, Day> many;
    // Every third day from 2000 on, through five kinds in turn, reaches about 82 years ahead.
    // Roughly 122 of the entries fall in 2024, so a count over the whole map would go far beyond a
    // year's 366 days.
    for (int i = 0; i < 10000; ++i) {
        Day d;
        d.type = DayType(i % 5);
        d.date = QDateTime(QDate(2000, 1, 1).addDays(i * 3), QTime(0, 0), Qt::UTC);
        many.insert(d.date->date().toString("yyyy.MM.dd"), d);
    }
    fresh.setDays(many);
    root().selectedDay().set(yearAt(2024, 5, 15));
    const int nonWorking = fresh.nonWorkingDaysInSelected(DazezCalendarWorkYearViewStateLocal::Period::year);
    EXPECT_GT(nonWorking, 0);
    EXPECT_LT(nonWorking, 366);
    fresh.setDays({});
    // With no entries at all, weekends are not assumed: every day of the leap year counts as
    // working. Days off come from the map alone.
    EXPECT_EQ(fresh.workingDaysInSelected(DazezCalendarWorkYearViewStateLocal::Period::year), 366);
    // Disposed explicitly before it leaves the scope, since the registry does not know this
    // instance.
    runSync(fresh.dispose());
}

TEST_F(WorkYearStand, TheDaysMeetingsWaitTheirFloorAndComeFromTheDaysWindow) {
    DazezEventsForDayStateLocal& events = year()->eventsForDayStateLocal();
    bool done = false;
    // Started without waiting, so that the state can be looked at between the reply and the end of
    // the 300 ms.
    spawn(&events, [&]() -> QCoro::Task<void> {
        auto loading = events.loadEventsForDay(yearAt(2024, 5, 15));
        co_await std::move(loading);
        done = true;
    }(), "the test's day");
    // Waiting for the request and then settling makes sure that the load has begun before the
    // clock moves. Otherwise the 299 ms could pass before the floor starts to count.
    settleUntil([&] { return stand.requests("/lumo-calendar/api/v1/event").size() > 0; });
    settle();
    EXPECT_TRUE(events.networkState().isLoading());
    // The two advances enclose the limit: at 299 ms the load is still open, and one more
    // millisecond lets it finish.
    timers->advance(std::chrono::milliseconds(299));
    settle();
    EXPECT_FALSE(done) << "the placeholders stay 300 ms";
    timers->advance(std::chrono::milliseconds(1));
    settleUntil([&] { return done; });
    EXPECT_FALSE(events.networkState().isLoading());
    const auto sent = stand.requests("/lumo-calendar/api/v1/event");
    ASSERT_FALSE(sent.empty());
    const QUrlQuery query(sent.back().query);
    // The window is sent in UTC, so both ends are turned back to local time: midnight of the day
    // and midnight of the next, not 23:59.
    EXPECT_EQ(QDateTime::fromString(query.queryItemValue("since", QUrl::FullyDecoded), Qt::ISODateWithMs).toLocalTime(),
              yearAt(2024, 5, 15));
    EXPECT_EQ(QDateTime::fromString(query.queryItemValue("before", QUrl::FullyDecoded), Qt::ISODateWithMs).toLocalTime(),
              yearAt(2024, 5, 16));
}

TEST_F(WorkYearStand, TheDaySheetSaysTheKindTheWeekTheDayOffAndTheMeetings) {
    CalendarViewContext context{ServiceRegistry::instance().get<KitContext>(), root(),
                                calendarViewHooks(ServiceRegistry::instance())};
    // The weeks count from the Monday before 1 January. 15 May 2024 is day 136 of a year that
    // starts on a Monday, so 19 full weeks lie before it and it is in week 20. 1 January 2022 is
    // in week 1, though its ISO week is 52. A null nearest day means that the sheet must leave
    // that line out.
    const struct {
        QDate day;
        const char* description;
        QRgb colour;
        const char* week;
        const char* nearest; // none: no line
    } days[] = {
        {QDate(2024, 1, 1), "Новый год", 0xFFF23030, "1 Неделя", nullptr},
        {QDate(2024, 5, 15), "Обычный рабочий день", 0xFF000000, "20 Неделя", "Ближайший выходной: суббота, 18 мая"},
        {QDate(2024, 5, 8), "Сокращённый день", 0xFFFF881B, "19 Неделя", nullptr},
        {QDate(2022, 1, 1), "Новый год", 0xFFF23030, "1 Неделя", nullptr},
        {QDate(2024, 5, 12), "Выходной день", 0xE9FF3131, "19 Неделя", nullptr},
    };
    for (const auto& d : days) {
        select(d.day.year(), d.day.month(), d.day.day());
        // Built anew for each row, after the selection, because its texts describe the store's
        // selected day.
        DazezCalendarDayInfo sheet(context, *year());
        EXPECT_EQ(sheet.descriptionText()->text(), QString::fromUtf8(d.description)) << d.day.toString().toStdString();
        EXPECT_EQ(sheet.descriptionText()->style().colour.rgba(), d.colour) << d.description;
        EXPECT_EQ(sheet.weekText()->text(), QString::fromUtf8(d.week)) << d.description;
        if (d.nearest) {
            ASSERT_TRUE(sheet.nearestWeekendLine()) << d.description;
            EXPECT_EQ(sheet.nearestWeekendLine()->accessibleName(), QString::fromUtf8(d.nearest));
        } else {
            // The line must not exist at all. An empty one would still take up room in the sheet.
            EXPECT_FALSE(sheet.nearestWeekendLine()) << d.description;
        }
    }
    select(2024, 12, 31);
    EXPECT_EQ(DazezCalendarDayInfo(context, *year()).titleText()->text(), "31 декабря 2024");

    // A past day without meetings, and today without any.
    stand.control("POST", "/_stand/calendar/events", R"({"events": []})");
    // The clock stands at 15 May, so the first day is past and the second is today; the two empty
    // texts differ by that.
    for (const auto& [day, title] : {std::pair{QDate(2024, 5, 1), "Встреч нет"}, std::pair{QDate(2024, 5, 15), "Встречи не запланированы"}}) {
        select(day.year(), day.month(), day.day());
        DazezCalendarDayInfo sheet(context, *year());
        // The sheet already exists and shows the same store that this load fills. Its events block
        // is fetched afterwards, since the result decides which widget it is.
        loadDay(day.year(), day.month(), day.day());
        settle();
        auto* empty = qobject_cast<ZanthEmptySection*>(sheet.eventsBlock());
        if (!year()->eventsForDayStateLocal().events().isEmpty())
            continue; // the stand's own meetings of the day fill the list instead
        ASSERT_TRUE(empty) << title;
        EXPECT_EQ(empty->titleView()->text(), QString::fromUtf8(title));
        if (day == QDate(2024, 5, 15)) {
            EXPECT_EQ(empty->descriptionView()->text(), ExtDateTime::ruGeneralDate(yearAt(2024, 5, 15)));
            // The sheet itself is not shown, so isVisible() would be false for any child.
            // isVisibleTo asks whether the button would appear if the sheet did.
            EXPECT_FALSE(empty->addButton()->isVisibleTo(&sheet)) << "the form has no route yet";
        }
    }
}

TEST_F(WorkYearStand, TheDaySheetListsTheMeetingsByTheirStartWhateverTheReplysOrder) {
    CalendarViewContext context{ServiceRegistry::instance().get<KitContext>(), root(),
                                calendarViewHooks(ServiceRegistry::instance())};
    // Builds one meeting of the reply as JSON text. The arguments go in as they are, so they must
    // not hold quotes or backslashes.
    const auto meeting = [](const char* id, const char* title, const char* start, const char* end) {
        return std::string(R"({"eventID": ")") + id + R"(", "eventTopic": ")" + title + R"(", "noticeType": "A",
            "dateTimeEventStart": ")" + start + R"(", "dateTimeEventEnd": ")" + end + R"("})";
    };
    // The starts are 06:30, 08:00 and 07:00 UTC, so the second and third are out of order in the
    // reply. Showing them as received would give A, B, C, and the expected order is A, C, B.
    stand.script({.method = "GET", .path = "/lumo-calendar/api/v1/event",
                  .json = R"({"success": true, "data": [)" +
                          meeting("A", "Ранняя", "2024-05-15T06:30:00Z", "2024-05-15T07:00:00Z") + "," +
                          meeting("B", "Поздняя", "2024-05-15T08:00:00Z", "2024-05-15T09:00:00Z") + "," +
                          meeting("C", "Средняя", "2024-05-15T07:00:00Z", "2024-05-15T07:30:00Z") + "]}"});
    select(2024, 5, 15);
    DazezCalendarDayInfo sheet(context, *year());
    loadDay(2024, 5, 15);
    settle();
    // With meetings the block is a scroll area around the list; without any it is an empty
    // section. The casts check which one came before it is used.
    auto* scroll = qobject_cast<QScrollArea*>(sheet.eventsBlock());
    ASSERT_TRUE(scroll);
    auto* events = qobject_cast<DazezCalendarEventListView::Events*>(scroll->widget());
    ASSERT_TRUE(events);
    auto* day = events->findChild<ZanthSteppersDazezCalendar*>();
    ASSERT_TRUE(day);
    QStringList order;
    for (const auto& item : day->items())
        order << item.title;
    EXPECT_EQ(order, (QStringList{"Ранняя", "Средняя", "Поздняя"}));
}

TEST_F(WorkYearStand, TheWorkingHoursSheetOpensOnTheMonthAndShowsEachTab) {
    CalendarViewContext context{ServiceRegistry::instance().get<KitContext>(), root(),
                                calendarViewHooks(ServiceRegistry::instance())};
    select(2024, 5, 20);
    DazezCalendarWorkingHoursStandard sheet(context, *year());
    EXPECT_EQ(sheet.selectedTabIndex(), 0);
    // The rows come in the order of the screen: the three day counts, then the three norms. The
    // norms follow from the 20 working days, for instance 20 × 7.2 = 144.0.
    const QList<std::pair<QString, QString>> month = {
        {"Календарных", "31"}, {"Рабочих", "20"}, {"Выходных и прадничных", "11"},
        {"40-часовой", "160.0"}, {"36-часовой", "144.0"}, {"24-часовой", "96.0"}};
    EXPECT_EQ(sheet.shownRows(), month);
    // A tap on a title and the arrows move the tab.
    sheet.tabBar()->tab(3)->trigger();
    EXPECT_EQ(sheet.selectedTabIndex(), 3);
    // The year's tab gives 366 for the leap year 2024. Going left leads to the half-year's 182
    // days, January to June, and then to the quarter's 91, April to June.
    EXPECT_EQ(sheet.shownRows().first(), (std::pair<QString, QString>{"Календарных", "366"}));
    QTest::keyClick(&sheet, Qt::Key_Left);
    EXPECT_EQ(sheet.selectedTabIndex(), 2);
    EXPECT_EQ(sheet.shownRows().first(), (std::pair<QString, QString>{"Календарных", "182"}));
    QTest::keyClick(&sheet, Qt::Key_Left);
    EXPECT_EQ(sheet.shownRows().first(), (std::pair<QString, QString>{"Календарных", "91"}));
}

// With the production calendar down in a year later than the built-in days, that year still has
// its Saturdays and Sundays off: December 2026 works 23 days.
TEST_F(WorkYearStand, ALaterYearWithoutTheServiceKeepsItsWeekendsAndItsNorms) {
    // The clock jumps straight to December 2026 before the load, so the days are asked for in a
    // year that the built-in calendar does not hold.
    timers->setNow(yearAt(2026, 12, 15, 10, 0));
    // An error here, where the fixture's own mode was an empty answer; the fallback must work for
    // a failed request too.
    stand.control("PUT", "/_stand/calendar/days", R"({"mode": "error"})");
    runSync(year()->loadDays());
    select(2026, 12, 10);
    // 5 December 2026 is a Saturday and the 7th a Monday. A fallback that left the year unlisted
    // would make both working days, as happens for 2030 in the counts above.
    EXPECT_EQ(year()->dayData(QDate(2026, 12, 5)).type, DayType::WEEKEND);
    EXPECT_EQ(year()->dayData(QDate(2026, 12, 7)).type, DayType::WORKDAY);
    CalendarViewContext context{ServiceRegistry::instance().get<KitContext>(), root(),
                                calendarViewHooks(ServiceRegistry::instance())};
    DazezCalendarWorkingHoursStandard sheet(context, *year());
    // The four Saturdays from the 5th and the four Sundays from the 6th make 8 days off, which
    // leaves 23. The norms are 23 × 8 = 184.0, 23 × 7.2 = 165.6 and 23 × 4.8 = 110.4.
    const QList<std::pair<QString, QString>> december = {
        {"Календарных", "31"}, {"Рабочих", "23"}, {"Выходных и прадничных", "8"},
        {"40-часовой", "184.0"}, {"36-часовой", "165.6"}, {"24-часовой", "110.4"}};
    EXPECT_EQ(sheet.shownRows(), december);
}

TEST_F(WorkYearStand, TheYearModeStaggersItsRowsScrollsAndOpensTheSheets) {
    auto page = yearPage();
    DazezCalendarWorkYearView* view = page->yearView();
    ASSERT_TRUE(view);
    // The view shown again for June of the year: its rows and the scroll start over.
    select(2024, 6, 10);
    // Hiding and showing restarts the row timers and picks the scroll target from the selection,
    // which was changed to June only after the page had been shown.
    view->hide();
    view->show();
    ASSERT_EQ(page->mainView(), view);
    EXPECT_TRUE(page->appBar()->workingHoursButton()->isVisible());
    ASSERT_FALSE(view->rows().isEmpty());
    // The production calendar's load turns the page's spinner as the month's does.
    settleUntil([&] { return !root().eventsState()->loadNetworkState().isLoading(); });
    // The events' own load turns the same spinner, so it has to be over before the spinner can
    // tell anything about the production calendar.
    EXPECT_FALSE(page->progress()->isVisibleTo(page.get()));
    bool loaded = false;
    // Started without waiting: the spinner is checked before the event loop turns again, while the
    // request cannot have been answered yet.
    spawn(year(), [&]() -> QCoro::Task<void> {
        auto loading = year()->loadDays();
        co_await std::move(loading);
        loaded = true;
    }(), "the test's days");
    EXPECT_TRUE(page->progress()->isVisibleTo(page.get()));
    settleUntil([&] { return loaded; });
    EXPECT_FALSE(page->progress()->isVisibleTo(page.get()));
    // Row by row, 30 ms apart.
    EXPECT_FALSE(view->cellOf(QDate(2024, 1, 2)));
    // One step brings in the first row, 1 to 7 January, so the 2nd has a cell and the 9th, a row
    // further down, has none.
    timers->advance(std::chrono::milliseconds(30));
    settle();
    EXPECT_TRUE(view->cellOf(QDate(2024, 1, 2)));
    EXPECT_FALSE(view->cellOf(QDate(2024, 1, 9)));
    // 2024 starts on a Monday and has 366 days, so 31 December falls in its week 53. Another 53 ×
    // 30 = 1590 ms is enough for that cell to exist.
    timers->advance(std::chrono::milliseconds(53 * 30));
    settle();
    EXPECT_TRUE(view->cellOf(QDate(2024, 12, 31)));
    ASSERT_TRUE(view->scrollTarget());
    // The target is computed here from a fresh list of rows, so the view's own rows cannot hide a
    // mistake in it.
    EXPECT_EQ(*view->scrollTarget(), workYearScrollTarget(buildWorkYearItems(2024), 2024, 6)->offset);
    ASSERT_EQ(view->scrollAnimation()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(view->scrollAnimation()->endValue().toInt(), *view->scrollTarget());
    // The animation runs on real time, not on the manual clock. Moving it to its end avoids
    // waiting and puts the final value on the scroll bar.
    view->scrollAnimation()->setCurrentTime(DazezCalendarWorkYearView::kScrollMs);
    // A scroll bar clamps its value to its maximum, so a target near the end of the year can be
    // out of reach in a tall view.
    EXPECT_EQ(view->verticalScrollBar()->value(),
              std::min(*view->scrollTarget(), view->verticalScrollBar()->maximum()));
    // The cells are named by date and kind, coloured by kind.
    DazezCalendarDay* newYear = view->cellOf(QDate(2024, 1, 1));
    ASSERT_TRUE(newYear);
    // The name says the kind of the day, not the holiday's own title, so a screen reader gets the
    // same meaning as the colour gives.
    EXPECT_EQ(newYear->accessibleName(), "1 января 2024, Праздничный день");
    EXPECT_EQ(newYear->numberColour().rgba(), 0xFFF23030u);

    // Menu opens the day's dialog and leaves the selected day.
    newYear->setFocus();
    // The key goes straight to the cell, and the dialog opens in the fixture's window through the
    // modals. It is therefore looked for there and not under the page.
    QTest::keyClick(newYear, Qt::Key_Menu);
    settleUntil([&] { return shownWidget<DazezDayInfoDialog>() != nullptr; });
    DazezDayInfoDialog* dialog = shownWidget<DazezDayInfoDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->dateText()->text(), "1 января 2024");
    EXPECT_EQ(dialog->kindText()->text(), "Праздничный день");
    EXPECT_EQ(dialog->weekdayText()->text(), "Понедельник");
    EXPECT_EQ(dialog->weekText()->text(), "1 Неделя");
    // Looking at a day must not move the selection, which is still the one made for June.
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2024, 6, 10));
    // The dialog is closed before the next steps, so that it does not take the keys meant for the
    // cells.
    QTest::keyClick(dialog, Qt::Key_Escape);
    settle();

    // Arrows move between the days; Enter selects and opens the sheet.
    newYear->setFocus();
    // Right goes from 1 to 2 January, and Down goes one week further, to the 9th. The keys are
    // sent to the page's focus widget, which Qt remembers even when the window is not active.
    QTest::keyClick(newYear, Qt::Key_Right);
    ASSERT_TRUE(page->focusWidget());
    QTest::keyClick(page->focusWidget(), Qt::Key_Down);
    auto* focused = qobject_cast<DazezCalendarDay*>(page->focusWidget());
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->look().date.date(), QDate(2024, 1, 9));
    QTest::keyClick(focused, Qt::Key_Return);
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2024, 1, 9));
    // The sheet opens through the event loop, so the selection can be checked at once, while the
    // sheet has to be waited for.
    settleUntil([&] { return shownWidget<DazezCalendarDayInfo>() != nullptr; });
    DazezCalendarDayInfo* sheet = shownWidget<DazezCalendarDayInfo>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->titleText()->text(), "9 января 2024");
}

} // namespace
} // namespace zanth::calendar
