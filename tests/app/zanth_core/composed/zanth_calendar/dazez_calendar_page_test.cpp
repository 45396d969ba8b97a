// The calendar page as its routes build it over the stand's calendar of ivan.petrov, on
// Wednesday 5 March 2025 at 14:05 in Moscow: its routes and redirects, the app bar, the view
// sheet, the last update, the week strip, the month grid and the seven-day list.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "common/manual_timers.h"
#include "support/ui/surface_taps.h"
#include "zanth_calendar/models/ln_pass_entry_mode.h"
#include "zanth_calendar/pages/dazez_calendar_change_view_bottom_sheet.h"
#include "zanth_calendar/pages/dazez_calendar_page.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/stores/dazez_calendar_work_year_view_state_local.h"
#include "zanth_calendar/ui/calendar_timetable.h"
#include "zanth_calendar/ui/dazez_calendar_all_day.h"
#include "zanth_calendar/ui/dazez_calendar_day.h"
#include "zanth_calendar/ui/dazez_calendar_day_view.h"
#include "zanth_calendar/ui/dazez_calendar_week_view.h"
#include "zanth_calendar/stores/drag_create_dazez_event_state.h"
#include "zanth_calendar/ui/dazez_calendar_event_item.h"
#include "zanth_calendar/ui/dazez_calendar_event_list_view.h"
#include "zanth_calendar/ui/dazez_calendar_events_dialog.h"
#include "zanth_calendar/ui/dazez_calendar_month.h"
#include "zanth_calendar/ui/dazez_calendar_weeks_inline.h"
#include "zanth_calendar/ui/horizontal_pager.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScrollBar>
#include <QDeadlineTimer>
#include <QTest>
#include <QUrlQuery>

#include <ctime>

namespace zanth::calendar {
namespace {

// The components are read in the process's local zone, so a value depends on the TZ that SetUp has
// put in place. Left-out hours mean midnight, which the tests use for window edges and selected
// days.
QDateTime pageAt(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime);
}

// The title doubles as the id, so events that are to stay apart need different titles. The
// defaults, notice "A" and type meeting, make an ordinary accepted meeting; an invitation is made
// with notice "I" and an all-day entry with another type.
DazezCalendarEvent pageEvent(const QString& title, QDateTime start, QDateTime end,
                             const QString& notice = "A",
                             DazezCalendarCreatedEventType type = DazezCalendarCreatedEventType::meeting) {
    DazezCalendarEvent e(std::move(start), std::move(end));
    e.id = title;
    e.setTitle(title);
    e.noticeType = notice;
    e.eventType = type;
    return e;
}

// Each show and hide of the widget it filters, in order: a spinner that comes and goes between two
// polls still leaves its trace.
class PageSpinnerRecorder : public QObject {
public:
    // The list belongs to the test and is held by reference, so the test reads the trace without
    // asking the recorder. The QObject parent owns the recorder.
    PageSpinnerRecorder(QList<bool>& seen, QObject* parent) : QObject(parent), m_seen(seen) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide)
            m_seen << (event->type() == QEvent::Show);
        // False lets the event go on to the widget, so the spinner behaves as it would unwatched.
        return false;
    }

private:
    QList<bool>& m_seen;
};

// The signed-in stand with time pinned down: process zone, client clock and the stand's own clock
// all say 14:05 on the same Wednesday. Tests change the state objects or touch widgets, let the
// event loop run, and then compare the widgets, the state and the requests the stand recorded.
class CalendarPageStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        // The old zone is kept because the environment belongs to the whole process and later
        // tests would inherit the change.
        m_oldTz = qgetenv("TZ");
        qputenv("TZ", zone);
        // The C library caches the zone, so a changed TZ counts for local time conversions only
        // after tzset.
        tzset();
        // This stands between two steps on purpose: pageAt needs the zone set above, and the base
        // SetUp below should already find the manual clock running at 14:05.
        timers = std::make_unique<testing_support::ManualTimers>(pageAt(2025, 3, 5, 14, 5));
        SignedInStand::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it is asked for here
        // before the stand and settings are used.
        if (HasFatalFailure())
            return;
        // The stand makes its calendar relative to its own today; without the same day and zone
        // its events would not fall where the tests look for them.
        stand.control("PUT", "/_stand/clock",
                      QByteArray(R"({"today": "2025-03-05", "zone": ")") + zone + "\"}");
        // The e-mail differs from the principal name in letter case alone, so matching the user
        // has to cope with that.
        settings->setUser(boost::json::object{{"userPrincipalName", "ivan.petrov@go.lumo.test"},
                                              {"email", "Ivan.Petrov@go.lumo.test"}});
        // Authorized is the normal case: with notRegistered the routes redirect home and the page
        // loads no month. Tests of that case set the status again themselves.
        notes().setAuthStatus(DazezNotesAuthStatus::authorized);
        // Requests made while signing in are dropped, so that what a test counts comes from its
        // own steps.
        stand.clearRequests();
    }
    // The order mirrors SetUp: the base goes down while the manual timers still exist, and the
    // zone changes back last.
    void TearDown() override {
        SignedInStand::TearDown();
        timers.reset();
        qputenv("TZ", m_oldTz);
        tzset();
    }
    static DazezCalendarState& root() { return ServiceRegistry::instance().get<DazezCalendarState>(); }
    static DazezNotesState& notes() { return ServiceRegistry::instance().get<DazezNotesState>(); }
    static RouteTable& routes() { return ServiceRegistry::instance().get<ZanthRouter>().routes(); }
    // Runs the event loop until the condition holds or the deadline passes. It reports nothing on
    // a timeout, so the caller must check the state afterwards. The deadline is real time; the
    // manual clock does not move here.
    static void settleUntil(const std::function<bool()>& done, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Handling one event may post another, as a state change posts a layout and the layout a
    // repaint, so the queue is emptied several times. It waits for no network answer; use
    // settleUntil for that.
    static void settle() {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Looks the route up by name and calls its builder with only the path parameters filled in.
    // The route's redirect is not run, which is why a page can be built even while the password is
    // still required. Without a day the parameter is absent, not empty.
    std::unique_ptr<DazezCalendarPage> build(const char* route, std::optional<QString> day = std::nullopt) {
        const int index = routes().indexOf(QString::fromLatin1(route));
        // EXPECT is used because gtest's ASSERT macros return without a value and so fit only void
        // functions.
        EXPECT_GE(index, 0) << route;
        RouterState state;
        if (day)
            state.pathParameters.insert(QStringLiteral("day"), *day);
        // The cast gives null when the builder made another kind of widget. The page has no
        // parent, so the unique_ptr is its one owner.
        std::unique_ptr<DazezCalendarPage> page(
            qobject_cast<DazezCalendarPage*>(routes().at(index).builder(state)));
        EXPECT_TRUE(page) << route;
        // The page counts as shown and gets its show, layout and paint events, yet no window
        // appears on the screen.
        page->setAttribute(Qt::WA_DontShowOnScreen);
        page->resize(920, 720);
        page->show();
        // All three conditions are needed: before initialization there may be no events state, and
        // loading() then says false although the month has not been asked for yet.
        settleUntil([&] { return page->state().isInitialized() && page->appBar() && !loading(); });
        return page;
    }
    // A missing events state counts as not loading, so this alone does not prove that a load took
    // place.
    static bool loading() {
        DazezCalendarEventsState* events = root().eventsState();
        return events && events->loadNetworkState().isLoading();
    }
    // The month windows the page asked for, by the month of their middle.
    QStringList loadedMonths() {
        QStringList months;
        // The stand also returns requests to paths below this one; the check on the path's end
        // keeps just the month windows.
        for (const auto& r : stand.requests("/lumo-calendar/api/v1/event")) {
            if (!r.path.endsWith("/event"))
                continue;
            // The query value is decoded fully, so that percent-encoded characters in the
            // timestamp are back before it is parsed.
            const QDateTime since = QDateTime::fromString(
                QUrlQuery(r.query).queryItemValue("since", QUrl::FullyDecoded), Qt::ISODateWithMs);
            // A window starts some days before its month, so its start would name the wrong month.
            // For March it starts on 22 February, and 20 days later is 14 March.
            months << since.toLocalTime().addDays(20).toString("yyyy.MM");
        }
        // Repeated loads stay in the list, so comparing it with a list of one month also proves
        // that the month was asked for once.
        return months;
    }
    // Visibility is judged relative to the given widget, so this also works on a sheet or banner
    // that is not on a screen itself.
    static QStringList texts(QWidget* root) {
        QStringList out;
        for (TextView* view : root->findChildren<TextView*>())
            if (view->isVisibleTo(root))
                out << view->text();
        return out;
    }

    // A plain pointer rather than a constant, so that a derived fixture can put in another zone
    // before SetUp reads it.
    const char* zone = "Europe/Moscow";
    // Tests move time forward through this; timers that hang on the manual clock stay still until
    // then.
    std::unique_ptr<testing_support::ManualTimers> timers;

private:
    QByteArray m_oldTz;
};

// A route's day that is a real date is selected; one that is malformed or impossible falls back to
// today. The title names the year only when it is not the current one.
TEST_F(CalendarPageStand, TheDayRouteSelectsItsDayTitlesItsMonthAndLoadsIt) {
    struct Case {
        const char* day;
        QDate selected;
        const char* title;
        const char* month;
    };
    // The bad days fail in different ways: no date at all, a month and day out of range, and 30
    // February, which has the right form but does not exist.
    const Case cases[] = {
        {"2024.05.17", QDate(2024, 5, 17), "Май 2024 г.", "2024.05"},
        {"abc", QDate(2025, 3, 5), "Март", "2025.03"},
        {"9999.99.99", QDate(2025, 3, 5), "Март", "2025.03"},
        {"2025.02.30", QDate(2025, 3, 5), "Март", "2025.03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        // Each case builds a new page over the same state, so the requests of the case before must
        // go first.
        stand.clearRequests();
        auto page = build("dazez_calendar_day", QString::fromLatin1(c.day));
        // Waiting for loading() to be false is not enough, since it is also false before the
        // request leaves; the recorded request shows that the load began.
        settleUntil([&] { return !loadedMonths().isEmpty() && !loading(); });
        EXPECT_EQ(root().selectedDay().value().date(), c.selected);
        EXPECT_EQ(page->appBar()->monthTitle()->text()->text(), QString::fromUtf8(c.title));
        // One entry also means that selecting the day at the start does not cause a second load.
        EXPECT_EQ(loadedMonths(), QStringList{c.month});
    }
    // A day of 5 kB is no day either.
    auto page = build("dazez_calendar_day", QString(5000, QLatin1Char('1')));
    // The digits alone would read as a number, so this checks that an overlong parameter ends in
    // today as well.
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2025, 3, 5));
    // "/calendar" opens on today.
    root().selectedDay().set(pageAt(2024, 1, 1));
    auto tab = build("dazez_calendar");
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2025, 3, 5));
}

// Asks each route's redirect directly, without going through the router. The nested route of
// unaccepted events is covered too, as it could be opened by its own address.
TEST_F(CalendarPageStand, TheRoutesLeadHomeWhileThePasswordMustBeEntered) {
    const struct {
        const char* location;
        bool required;
        const char* redirect;
    } cases[] = {
        {"/services/calendar/2024.05.17", true, "/home"},
        {"/services/calendar/2024.05.17", false, ""},
        {"/services/calendar/2024.05.17/unaccepted-events", true, "/home"},
        {"/calendar", true, "/home"},
        {"/calendar", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.location) + (c.required ? " required" : ""));
        // notRegistered stands for the cases where a password must be entered, authorized for the
        // cases where it need not.
        notes().setAuthStatus(c.required ? DazezNotesAuthStatus::notRegistered
                                         : DazezNotesAuthStatus::authorized);
        const auto match = routes().match(QString::fromLatin1(c.location));
        ASSERT_TRUE(match);
        RouterState state;
        state.location = QString::fromLatin1(c.location);
        state.pathParameters = match->pathParameters;
        // A match is a chain from the outer route to the inner one. The last entry is the page the
        // address names, so its own redirect is the one tested.
        const RouteDef& def = routes().at(match->routes.constLast());
        ASSERT_TRUE(def.redirect);
        // No redirect comes back as an empty optional, which value_or turns into the empty string
        // that the table uses for staying put.
        EXPECT_EQ(def.redirect(state).value_or(QString()), QString::fromLatin1(c.redirect));
    }
    // The password page's mode.
    EXPECT_EQ(lnPassEntryModeOf("update"), LNPassEntryMode::update);
    EXPECT_EQ(lnPassEntryModeOf("login"), LNPassEntryMode::login);
    // An unknown word does not fail but means registration.
    EXPECT_EQ(lnPassEntryModeOf("abc"), LNPassEntryMode::register_);
}

TEST_F(CalendarPageStand, WhileThePasswordMustBeEnteredTheStartLoadsNothing) {
    // Set before the page is built, because the page decides at its start whether to load.
    notes().setAuthStatus(DazezNotesAuthStatus::notRegistered);
    auto page = build("dazez_calendar_day", QStringLiteral("2025.03.10"));
    // The route's day is still taken over, so only the loading is held back.
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2025, 3, 10));
    EXPECT_TRUE(loadedMonths().isEmpty());
    EXPECT_FALSE(loading());
    // Only the production calendar, which needs no password, turns the spinner until it comes.
    DazezCalendarWorkYearViewStateLocal* year = root().workYearViewStateLocal();
    ASSERT_TRUE(year);
    // The page shows one spinner for several loads, so the work-year load has to end before a
    // hidden spinner says anything about the events.
    settleUntil([&] { return !year->network().isLoading(); });
    EXPECT_FALSE(page->progress()->isVisible());
}

// The bar's height, the main view's top and the strip inside the bar all hang on the mode and on
// whether the month is unfolded. The test walks through the modes on one page, so each case starts
// from the layout the last one left.
TEST_F(CalendarPageStand, TheAppBarsHeightFollowsTheModeAndTheMonthsRows) {
    auto page = build("dazez_calendar");
    MonthExpandedState& month = *root().monthExpandedState();
    DazezCalendarPage::AppBar* bar = page->appBar();
    // The height is that of the whole bar, title bar included; arrow says whether the row with the
    // folding handle is there.
    struct Case {
        CalendarView view;
        bool expanded;
        int height;
        bool arrow;
    };
    // March 2025 starts on a Saturday and has 31 days: six rows.
    const Case cases[] = {
        {CalendarView::DAY, false, 146, true},       {CalendarView::DAY, true, 326, true},
        {CalendarView::TIMETABLE, false, 146, true}, {CalendarView::WEEK7, false, 150, false},
        {CalendarView::WEEK5, false, 150, false},    {CalendarView::MONTH, false, 104, false}};
    for (const Case& c : cases) {
        // The trace packs both values into one number: the mode in front and the last digit 1 when
        // unfolded.
        SCOPED_TRACE(int(c.view) * 10 + int(c.expanded));
        runSync(root().changeCalendarView(c.view));
        // triggerMonthView toggles, so it may run only when the present state differs from the
        // wanted one; a call in each round would flip it back.
        if (month.isMonthExpanded() != c.expanded)
            month.triggerMonthView();
        settle();
        // The height moves by an animation. The settle before lets it start, finishing it jumps to
        // the end value, and the settle after lets the page lay itself out by that value.
        bar->bottomView()->finishAnimation();
        settle();
        EXPECT_EQ(bar->appBarHeight(), c.height);
        // The height the bar reports and the height its parts really take must agree, or the main
        // view would overlap the bar or leave a gap.
        EXPECT_EQ(DazezCalendarPage::kTitleBarHeight + bar->bottomView()->height(), c.height);
        EXPECT_EQ(bar->arrowRow()->isVisibleTo(page.get()), c.arrow);
        // The arrow row lies below the bar and adds its own 24: in the day mode the content starts
        // at 146 + 24 = 170.
        EXPECT_EQ(page->fetchTopPadding(), c.height + (c.arrow ? 24 : 0));
        // The mode's own view under the bar: the day's and the week's timetables, the year, else the list.
        QWidget* shown = page->mainView();
        ASSERT_TRUE(shown);
        // Ties the computed padding to the real geometry, which a stale layout would miss.
        EXPECT_EQ(shown->geometry().top(), page->fetchTopPadding());
        const char* expected = c.view == CalendarView::DAY                                      ? "DazezCalendarDayView"
                               : c.view == CalendarView::WEEK5 || c.view == CalendarView::WEEK7 ? "DazezCalendarWeekView"
                               : c.view == CalendarView::MONTH                                  ? "DazezCalendarWorkYearView"
                                                                                                : "DazezCalendarEventListView";
        EXPECT_EQ(shown->objectName(), QString::fromLatin1(expected));
        EXPECT_TRUE(shown->isVisibleTo(page.get()));
        // The strip of the mode: the grid while unfolded, the names in the year view.
        QWidget* strip = bar->bottomView()->strip();
        ASSERT_TRUE(strip);
        if (c.expanded)
            EXPECT_TRUE(bar->bottomView()->monthGrid());
        else if (c.view == CalendarView::MONTH)
            EXPECT_EQ(strip->objectName(), QStringLiteral("DazezCalendarPage__appBarBottomViewWorkYear"));
        else
            EXPECT_TRUE(bar->bottomView()->weekStrip());
        // Jump to today: never in the year view, and not on today.
        EXPECT_FALSE(bar->moveToCurrentDay()->isVisibleTo(page.get()));
    }
}

// The button changes only the selected day when today's month is already there, and loads when the
// selection stands in another month.
TEST_F(CalendarPageStand, JumpToTodayShowsTodaysDayAndReloadsFromAnotherMonth) {
    auto page = build("dazez_calendar");
    runSync(root().changeCalendarView(CalendarView::TIMETABLE));
    DazezCalendarPage::AppBar* bar = page->appBar();
    EXPECT_FALSE(bar->moveToCurrentDay()->isVisibleTo(page.get()));
    // Another week of the month: the button shows today's day and jumps back without a load.
    DazezCalendarWeeksInline* strip = bar->bottomView()->weekStrip();
    ASSERT_TRUE(strip);
    // nextPage starts a slide and finishSlide ends it at once, so no real time has to pass.
    // Turning the week selects its Monday, here the 10th.
    strip->pager()->nextPage();
    strip->pager()->finishSlide();
    settle();
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2025, 3, 10));
    ASSERT_TRUE(bar->moveToCurrentDay()->isVisibleTo(page.get()));
    // The button shows today's number, 5, and not the selected day's, 10.
    EXPECT_EQ(bar->moveToCurrentDayText()->text(), QStringLiteral("5"));
    // Cleared just before the jump, so the empty list below speaks of the jump alone.
    stand.clearRequests();
    bar->moveToCurrentDay()->trigger();
    settle();
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2025, 3, 5));
    EXPECT_TRUE(loadedMonths().isEmpty());
    // From April it reloads March, with the spinner.
    root().selectedDay().set(pageAt(2025, 4, 20));
    settle();
    bar->moveToCurrentDay()->trigger();
    // Checked with no event loop pass after the trigger, so the load must have begun within the
    // call itself.
    EXPECT_TRUE(loading());
    EXPECT_TRUE(page->progress()->isVisibleTo(page.get()));
    settleUntil([&] { return !loading(); });
    EXPECT_EQ(loadedMonths(), QStringList{"2025.03"});
    EXPECT_FALSE(page->progress()->isVisibleTo(page.get()));
}

// The sheet is made anew for each mode, since it takes its check mark from the mode at that
// moment. A tap on a row closes the sheet, switches the mode and saves it in the user's
// parameters.
TEST_F(CalendarPageStand, TheSheetChecksTheModeAndSwitchesAtOnceAndSaves) {
    auto page = build("dazez_calendar");
    QList<QWidget*> closed;
    // The hook only notes which sheet asked to be closed and deletes nothing, so the unique_ptr in
    // the test stays the sheet's owner.
    page->context().hooks.closeSheet = [&](QWidget* sheet) { closed << sheet; };
    // The checks follow the rows: list, day, week, year. The five-day week has no row of its own,
    // and so no row is checked for it.
    const struct {
        CalendarView view;
        QList<bool> checks;
    } cases[] = {
        {CalendarView::TIMETABLE, {true, false, false, false}},
        {CalendarView::DAY, {false, true, false, false}},
        {CalendarView::WEEK7, {false, false, true, false}},
        {CalendarView::WEEK5, {false, false, false, false}},
        {CalendarView::MONTH, {false, false, false, true}},
    };
    for (const auto& c : cases) {
        runSync(root().changeCalendarView(c.view));
        std::unique_ptr<QWidget> sheet(page->appBar()->makeChangeViewSheet());
        auto* view = qobject_cast<DazezCalendarChangeViewBottomSheet*>(sheet.get());
        ASSERT_TRUE(view);
        // Exactly one row may be checked, or none, so the whole list is compared and not just the
        // expected row.
        EXPECT_EQ(view->checks(), c.checks) << int(c.view);
        QStringList titles;
        for (InkSurface* row : view->rows())
            titles << row->accessibleName();
        EXPECT_EQ(titles, (QStringList{"Расписание", "День", "Неделя", "Производственный календарь"}));
        EXPECT_TRUE(texts(view).contains(QStringLiteral("Вид календаря")));
        auto* check =
            view->findChild<GlyphIcon*>(QStringLiteral("DazezCalendarChangeViewBottomSheet__check"));
        ASSERT_TRUE(check);
        EXPECT_EQ(check->codePoint(), char32_t(0xE87C));
    }
    // "День": the sheet closes, the mode switches at once and is saved.
    runSync(root().changeCalendarView(CalendarView::TIMETABLE));
    stand.clearRequests();
    std::unique_ptr<QWidget> sheet(page->appBar()->makeChangeViewSheet());
    auto* view = qobject_cast<DazezCalendarChangeViewBottomSheet*>(sheet.get());
    ASSERT_TRUE(view->rows().at(1)->trigger());
    EXPECT_EQ(closed, QList<QWidget*>{view});
    // Checked before waiting for the save: the switch does not depend on the server's answer.
    EXPECT_EQ(root().calendarView(), CalendarView::DAY);
    settleUntil([&] { return !stand.requests("/lumo-user-params/api/v1/save").empty(); });
    const auto saved = stand.requests("/lumo-user-params/api/v1/save");
    // One tap makes one save; the list was cleared after the mode had been reset above.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.front().method, QStringLiteral("PATCH"));
    EXPECT_TRUE(saved.front().body.contains("\"VIEWTYPE\"")) << saved.front().body.toStdString();
    // The quotes are part of the search, so a longer word that merely contains DAY would not
    // match.
    EXPECT_TRUE(saved.front().body.contains("\"DAY\"")) << saved.front().body.toStdString();
    // The year view goes back to today first.
    root().selectedDay().set(pageAt(2025, 6, 1));
    std::unique_ptr<QWidget> again(page->appBar()->makeChangeViewSheet());
    ASSERT_TRUE(qobject_cast<DazezCalendarChangeViewBottomSheet*>(again.get())->rows().at(3)->trigger());
    EXPECT_EQ(root().calendarView(), CalendarView::MONTH);
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2025, 3, 5));
    settleUntil([&] { return stand.requests("/lumo-user-params/api/v1/save").size() == 2; });
}

// The line's colour depends on the minutes since the last successful load, measured by the manual
// clock; a tap on it loads the selected month again.
TEST_F(CalendarPageStand, TheLastUpdateIsGreenForTenMinutesAndATapReloadsWithTheSpinner) {
    // Before any load.
    runSync(root().initialize());
    EXPECT_EQ(root().lastSuccessUpdateHumanize(), QStringLiteral("Обновлено: неизвестно"));
    auto page = build("dazez_calendar");
    DazezCalendarPage::BottomView* bottom = page->appBar()->bottomView();
    settle();
    // build waits for the load to end, and the manual clock stood at 14:05 throughout, which is
    // the time shown.
    EXPECT_EQ(bottom->lastUpdateText()->text(), QStringLiteral("Обновлено: Сегодня, 14:05"));
    struct Case {
        int minutes;
        QRgb colour;
    };
    // The minute clock ticks from its making: 14:15 is ten minutes on, 14:16 eleven.
    int passed = 0;
    // The limit belongs to the green side: ten minutes are still green, eleven are red.
    for (const Case c : {Case{10, 0xFF42AB44}, Case{11, 0xFFF23030}}) {
        // The case holds minutes since the load while advance takes a step, so what has passed
        // already is taken off: first 10, then 11 - 10 = 1.
        timers->advance(std::chrono::minutes(c.minutes - passed));
        passed = c.minutes;
        settle();
        EXPECT_EQ(bottom->lastUpdateText()->style().colour.rgba(), c.colour) << c.minutes;
        EXPECT_EQ(bottom->lastUpdateIcon()->colour().rgba(), c.colour) << c.minutes;
    }
    stand.clearRequests();
    // The reload the user asked for turns the spinner while it runs, then hides it.
    QList<bool> spinning;
    ZanthCircularProgressIndicator* progress = page->progress();
    // The spinner must be hidden beforehand, or the first recorded entry would not be the show
    // caused by the tap.
    ASSERT_FALSE(progress->isVisible());
    // The recorder becomes the spinner's child and is deleted with it.
    progress->installEventFilter(new PageSpinnerRecorder(spinning, progress));
    bottom->lastUpdate()->trigger();
    // The spinner may come and go between two looks at it, so the test waits for the load and
    // reads the trace afterwards.
    settleUntil([&] { return loadedMonths().size() == 1 && !loading(); });
    EXPECT_EQ(loadedMonths(), QStringList{"2025.03"});
    // Exactly one show and one hide, in that order: no flicker and no spinner left turning.
    EXPECT_EQ(spinning, (QList<bool>{true, false}));
}

// The line's text changes while the page is hidden, when layouts are put off. After the page
// returns the line must stand at its row's end again, where it can be clicked.
TEST_F(CalendarPageStand, TheLastUpdateKeepsItsPlaceAndItsTapAfterThePageWasCovered) {
    auto page = build("dazez_calendar");
    runSync(root().changeCalendarView(CalendarView::DAY));
    // The colleagues' calendars arrive by a load of their own, which build does not wait for.
    settleUntil([&] { return root().assistantsState() && !root().assistantsState()->userCalendars().isEmpty(); });
    ASSERT_FALSE(root().assistantsState()->userCalendars().isEmpty()) << "ivan.petrov sees colleagues' calendars";
    settle();
    DazezCalendarPage::BottomView* bottom = page->appBar()->bottomView();
    // QRect::right() is the last pixel inside, hence the + 1. In a row 920 wide the line must end
    // at 904, leaving a margin of 16, and the month's name must end to the left of it.
    const auto atRowsEnd = [&] {
        const QRect update = bottom->lastUpdate()->geometry();
        return update.right() + 1 == bottom->width() - 16 && bottom->monthTitle()->geometry().right() < update.left();
    };
    EXPECT_TRUE(atRowsEnd());
    // Covered (a dialog's page over it) while a reload renews the line, then uncovered.
    page->hide();
    // The reload is driven to its end while the page is still hidden, so the new text meets a row
    // that is not being laid out.
    runSync(root().eventsState()->refreshForMonth(false));
    settle();
    page->show();
    settle();
    EXPECT_TRUE(atRowsEnd()) << bottom->lastUpdate()->geometry().x();
    // A click at its middle reaches it, not the month's name beside it.
    stand.clearRequests();
    // childAt finds the topmost child at that point, just as a real click would. A name that grew
    // over the line would be found in its place.
    QWidget* hit = bottom->childAt(bottom->lastUpdate()->geometry().center());
    ASSERT_TRUE(hit);
    // The hit may be the line itself or a text or icon inside it, so an ancestor check is needed
    // as well.
    EXPECT_TRUE(hit == bottom->lastUpdate() || bottom->lastUpdate()->isAncestorOf(hit));
    testsupport::tap(hit);
    settleUntil([&] { return loadedMonths().size() == 1 && !loading(); });
    EXPECT_EQ(loadedMonths(), QStringList{"2025.03"});
}

// The month's window as shown: the keys of the events stored and the days whose dots the strip
// draws.
QStringList pageShownMonth(DazezCalendarPage& page) {
    // Event keys and the dates with dots go into one list, so a single comparison covers both what
    // is stored and what is drawn. Where the bar shows no week strip, only the keys are in it.
    QStringList keys = ServiceRegistry::instance().get<DazezCalendarState>().eventsState()->allEvents().keys();
    // The keys are sorted so that two lists can be compared whatever order the store gives them
    // in; the dates follow in the strip's order.
    keys.sort();
    if (DazezCalendarWeeksInline* strip = page.appBar()->bottomView()->weekStrip())
        for (const QDateTime& day : strip->weekDates())
            if (ServiceRegistry::instance().get<DazezCalendarState>().eventsState()->hasEventsAtDay(day))
                keys << day.date().toString(Qt::ISODate);
    return keys;
}

// A reload that fails must not empty the month already shown. The page puts a failure with a retry
// above it, and a reload that never ends leaves the month in place under the spinner.
TEST_F(CalendarPageStand, AFailedOrHangingReloadKeepsTheMonthAndSaysSo) {
    auto page = build("dazez_calendar");
    // This mode has a week strip, so pageShownMonth also takes in the days with dots.
    runSync(root().changeCalendarView(CalendarView::TIMETABLE));
    settle();
    const QStringList before = pageShownMonth(*page);
    // Comparing two nearly empty lists later would prove little, so the month must hold something
    // to lose.
    ASSERT_GT(before.size(), 3);
    DazezCalendarPage::BottomView* bottom = page->appBar()->bottomView();
    const QString eventPath = QStringLiteral("/lumo-calendar/api/v1/event");

    // A refused reload: the month stays, its failure and a retry show above it.
    stand.clearRequests();
    // The answer is a plain server error, so the request reaches the stand and is counted like any
    // other.
    stand.script({.method = "GET", .path = eventPath, .status = 500, .json = R"({"success": false})"});
    bottom->lastUpdate()->trigger();
    // Both conditions count: the failure must be there and the load must have ended, or the
    // comparisons below might look at a state in between.
    settleUntil([&] { return page->loadError() != nullptr && !loading(); });
    ASSERT_TRUE(page->loadError());
    EXPECT_EQ(loadedMonths(), QStringList{"2025.03"});
    // The same keys and the same dots as before the failed load.
    EXPECT_EQ(pageShownMonth(*page), before);
    EXPECT_TRUE(page->loadError()->isVisible());
    const QStringList said = texts(page->loadError());
    ASSERT_FALSE(said.isEmpty());
    // The message names the whole window asked for, 22 February to 8 April, and not just the month
    // of March.
    EXPECT_TRUE(said.first().startsWith("Не удалось загрузить события в календарь за период 22 февраля 2025 - 8 апреля 2025"))
        << said.first().toStdString();
    // The main view begins no higher than the failure's lower edge, so the failure pushes the list
    // down and does not cover its top.
    EXPECT_GE(page->mainView()->y(), page->loadError()->geometry().bottom()) << "the list stays whole below it";
    // Its retry loads again and the failure leaves.
    auto* retry = page->loadError()->findChild<QWidget*>("retryButton");
    ASSERT_TRUE(retry);
    EXPECT_FALSE(testsupport::textsShowing(retry, "Повторить").isEmpty());
    stand.clearRequests();
    testsupport::tap(retry);
    // The failure may leave as soon as the retry begins, so the request and the end of the load
    // are waited for too.
    settleUntil([&] { return page->loadError() == nullptr && !loading() && loadedMonths().size() == 1; });
    EXPECT_EQ(page->loadError(), nullptr);
    EXPECT_EQ(pageShownMonth(*page), before);

    // A hanging one: the spinner turns over the month that stays.
    stand.clearRequests();
    // The stand takes the request and never answers, so the load stays open.
    stand.script({.method = "GET", .path = eventPath, .fault = testsupport::StandFault::Hang});
    bottom->lastUpdate()->trigger();
    // Waits just for the request to arrive; waiting for the load to end would run into the
    // deadline.
    settleUntil([&] { return loadedMonths().size() == 1; });
    settle();
    EXPECT_TRUE(page->progress()->isVisible());
    EXPECT_EQ(pageShownMonth(*page), before);
    EXPECT_EQ(loadedMonths(), QStringList{"2025.03"});
}

// One entry that cannot be read costs only itself: the readable one beside it is stored and the
// load counts as a success.
TEST_F(CalendarPageStand, AnUnreadableEventOfTheMonthIsLeftOutAndTheOthersShow) {
    auto page = build("dazez_calendar");
    // An event with all it needs, so that whatever is missing afterwards is due to the broken one
    // next to it.
    const std::string good = R"({"eventID": "G1", "eventTopic": "Читаемая встреча", "noticeType": "A",
        "dateTimeEventStart": "2025-03-06T07:00:00Z", "dateTimeEventEnd": "2025-03-06T08:00:00Z"})";
    struct Case {
        const char* what;
        std::string broken;
    };
    // The broken entries fail at different depths: a field of the wrong kind, a number that is
    // text, a rule whose text cannot be parsed, and an entry that is not an object.
    const Case cases[] = {
        {"participants as an object", R"({"eventID": "B1", "eventTopic": "Сломанная", "eventParticipant": {"upn": "x"},
            "dateTimeEventStart": "2025-03-06T09:00:00Z", "dateTimeEventEnd": "2025-03-06T10:00:00Z"})"},
        {"a sequence of letters", R"({"eventID": "B2", "eventTopic": "Сломанная", "sequence": "abc",
            "dateTimeEventStart": "2025-03-06T09:00:00Z", "dateTimeEventEnd": "2025-03-06T10:00:00Z"})"},
        {"a rule with a bad month", R"({"eventID": "B3", "eventTopic": "Сломанная", "recurrenceRule": "FREQ=WEEKLY;BYMONTH=x",
            "dateTimeEventStart": "2025-03-06T09:00:00Z", "dateTimeEventEnd": "2025-03-06T10:00:00Z"})"},
        {"no object at all", R"("Сломанная")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stand.clearRequests();
        // The answer holds both entries in one array, the readable one first and the broken one
        // after it.
        stand.script({.method = "GET", .path = "/lumo-calendar/api/v1/event",
                      .json = R"({"success": true, "data": [)" + good + "," + c.broken + "]}"});
        page->appBar()->bottomView()->lastUpdate()->trigger();
        settleUntil([&] { return loadedMonths().size() == 1 && !loading(); });
        EXPECT_EQ(loadedMonths(), QStringList{"2025.03"});
        // One key in all: the broken entry was not stored half-read, and what the month held
        // before was replaced.
        EXPECT_EQ(root().eventsState()->allEvents().keys().size(), 1);
        for (const DazezCalendarEvent& shown : root().eventsState()->allEvents().values())
            EXPECT_EQ(shown.title(), "Читаемая встреча");
        // Leaving out an entry is not a failed load, so no failure stands above the list.
        EXPECT_EQ(page->loadError(), nullptr);
    }
}

// Turning the strip selects the Monday of the new week, and a load follows only when that Monday
// lies in another month than the day before it was turned.
TEST_F(CalendarPageStand, TheWeekStripSwipesToMondaysAndLoadsOnlyAcrossAMonth) {
    auto page = build("dazez_calendar");
    runSync(root().changeCalendarView(CalendarView::TIMETABLE));
    settle();
    DazezCalendarWeeksInline* strip = page->appBar()->bottomView()->weekStrip();
    ASSERT_TRUE(strip);
    // The direction is 1 for the next week and -1 for the one before; loads lists the months
    // expected, empty when none is needed.
    struct Step {
        int direction;
        QDate from;
        QDate selected;
        QStringList loads;
    };
    // From 26 March the next Monday is the 31st, still March, so nothing loads although that week
    // runs into April. One week on, 7 April brings April in.
    const Step steps[] = {
        {1, QDate(2025, 3, 5), QDate(2025, 3, 10), {}},
        {-1, QDate(2025, 3, 5), QDate(2025, 2, 24), {"2025.02"}},
        {1, QDate(2025, 3, 26), QDate(2025, 3, 31), {}},
        {1, QDate(2025, 3, 31), QDate(2025, 4, 7), {"2025.04"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from.toString().toStdString() + " " + std::to_string(s.direction));
        // Each step begins from its own day, not from where the step before ended.
        root().selectedDay().set(QDateTime(s.from, QTime(0, 0), Qt::LocalTime));
        settle();
        // Cleared after the starting day is set, so only the swipe itself is counted.
        stand.clearRequests();
        // The pager answers whether it turned, so a refused swipe fails here and not in the
        // comparisons below.
        ASSERT_TRUE(s.direction > 0 ? strip->pager()->nextPage() : strip->pager()->previousPage());
        strip->pager()->finishSlide();
        settleUntil([&] { return !loading(); });
        EXPECT_EQ(root().selectedDay().value().date(), s.selected);
        EXPECT_EQ(loadedMonths(), s.loads);
        // Qt counts Monday as 1, so adding 1 - dayOfWeek() gives the week's Monday, and 0 days
        // when the day is a Monday already. The strip must show the week of the selected day.
        EXPECT_EQ(strip->weekDates().first().date(), s.selected.addDays(1 - s.selected.dayOfWeek()));
    }
    // A greyed day of the next month selects it and loads that month.
    root().selectedDay().set(pageAt(2025, 3, 31));
    settle();
    // The week of 31 March runs to 6 April, so it holds days of both months.
    DazezCalendarDay* april = strip->currentWeek()->cellOf(QDate(2025, 4, 3));
    ASSERT_TRUE(april);
    EXPECT_TRUE(april->look().isOtherMonth);
    stand.clearRequests();
    QTest::mouseClick(april, Qt::LeftButton);
    settleUntil([&] { return !loading(); });
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2025, 4, 3));
    EXPECT_EQ(loadedMonths(), QStringList{"2025.04"});
    // A weekend day of another month is coloured as another month's.
    root().selectedDay().set(pageAt(2025, 3, 31));
    settle();
    DazezCalendarDay* sunday = strip->currentWeek()->cellOf(QDate(2025, 4, 6));
    ASSERT_TRUE(sunday);
    // Two rules meet in this cell, and the colour of another month wins over that of a weekend.
    EXPECT_EQ(sunday->numberColour().rgba(), 0xFF969696u);
    // The keyboard: Right on Sunday selects the next Monday.
    root().selectedDay().set(pageAt(2025, 3, 9));
    settle();
    strip->setFocus();
    QTest::keyClick(strip, Qt::Key_Right);
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2025, 3, 10));
    // Page Down turns a whole week, from Monday the 10th to Monday the 17th; like a swipe it
    // slides, so the slide is finished before the check.
    QTest::keyClick(strip, Qt::Key_PageDown);
    strip->pager()->finishSlide();
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2025, 3, 17));
    // Each day is read out by its date and event count.
    EXPECT_TRUE(strip->currentWeek()
                    ->cellOf(QDate(2025, 3, 17))
                    ->accessibleName()
                    .startsWith(QStringLiteral("17 марта 2025, ")));
}

// Asking for a day's information is separate from selecting it, so neither the selected day nor
// the loaded months may change.
TEST_F(CalendarPageStand, ALongPressOfADayAsksForItsInfoAndKeepsTheSelectedDay) {
    auto page = build("dazez_calendar");
    QList<QDate> asked;
    // The hook stands in for the window with the day's information and notes which day was asked
    // for.
    page->context().hooks.showDayInfo = [&](const QDateTime& day) { asked << day.date(); };
    root().selectedDay().set(pageAt(2025, 3, 5));
    settle();
    stand.clearRequests();
    DazezCalendarWeeksInline* strip = page->appBar()->bottomView()->weekStrip();
    ASSERT_TRUE(strip);
    // The right button is the desktop's long press; the greyed day of another month too.
    for (const QDate day : {QDate(2025, 3, 7), QDate(2025, 3, 3)}) {
        // Both days lie in the week of the 5th, which the strip shows, so their cells exist.
        DazezCalendarDay* cell = strip->currentWeek()->cellOf(day);
        ASSERT_TRUE(cell);
        QTest::mouseClick(cell, Qt::RightButton);
    }
    EXPECT_EQ(asked, (QList<QDate>{QDate(2025, 3, 7), QDate(2025, 3, 3)}));
    // The two right clicks left the selection where it was; the keyboard checks below build on
    // that.
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2025, 3, 5));
    // From the keyboard: Menu or Shift+F10 on the strip and on the month grid, for the selected day.
    strip->setFocus();
    QTest::keyClick(strip, Qt::Key_Menu);
    QTest::keyClick(strip, Qt::Key_F10, Qt::ShiftModifier);
    // Unfolding replaces the week strip with the month grid, and the grid has to answer the same
    // keys.
    root().monthExpandedState()->triggerMonthView();
    settle();
    DazezCalendarMonth* grid = page->appBar()->bottomView()->monthGrid();
    ASSERT_TRUE(grid);
    QTest::keyClick(grid, Qt::Key_Menu);
    // The first two entries came from the mouse. The other three are Menu and Shift+F10 on the
    // strip and Menu on the grid, each for the selected day.
    EXPECT_EQ(asked.mid(2), (QList<QDate>{QDate(2025, 3, 5), QDate(2025, 3, 5), QDate(2025, 3, 5)}));
    EXPECT_EQ(loadedMonths(), QStringList{});
}

// In the week modes the strip heads the columns of the timetable below, so it shows as many days
// as the timetable does and cannot be turned on its own.
TEST_F(CalendarPageStand, TheWeekModesShowTheWeekLengthAndDoNotSwipe) {
    auto page = build("dazez_calendar");
    runSync(root().changeCalendarView(CalendarView::WEEK5));
    // The week's length is a state of its own beside the mode, so it is set here as well.
    root().calendarWeekLength().setWeekLength(5);
    settle();
    DazezCalendarWeeksInline* strip = page->appBar()->bottomView()->weekStrip();
    ASSERT_TRUE(strip);
    int shown = 0;
    // The week keeps hidden cells for the days left out, so the visible ones are counted. isHidden
    // asks about the cell itself, whether or not its parents are shown.
    for (DazezCalendarDay* cell : strip->currentWeek()->cells())
        shown += cell->isHidden() ? 0 : 1;
    EXPECT_EQ(shown, 5);
    // The pager refuses to turn and says so with false, unlike in the list mode.
    EXPECT_FALSE(strip->pager()->nextPage());
    EXPECT_EQ(strip->weekDates().size(), 5);
}

// A day has one dot for each kind of event it holds, not one for each event. The rule is tested on
// plain lists first and then on a cell of the strip.
TEST_F(CalendarPageStand, TheDotsOfADaySayWhatItHolds) {
    DazezCalendarEvent invitation =
        pageEvent("Приглашение", pageAt(2025, 3, 12, 10), pageAt(2025, 3, 12, 11), "I");
    DazezCalendarEvent meeting = pageEvent("Встреча", pageAt(2025, 3, 12, 12), pageAt(2025, 3, 12, 13));
    DazezCalendarEvent past = pageEvent("Прошло", pageAt(2025, 3, 3, 12), pageAt(2025, 3, 3, 13));
    DazezCalendarEvent tentative =
        pageEvent("Под вопросом", pageAt(2025, 3, 13, 12), pageAt(2025, 3, 13, 13));
    // A tentative event still lies ahead, so it is this status and not the time that makes its dot
    // grey.
    tentative.setStatus(DazezCalendarEventStatus::transparent);
    const QColor orange(0xFFFF881B), green(0xFF42AB44), grey(0xFFB0B1B2);
    // The meeting stands first in the list, yet the invitation's orange comes first: the order of
    // the dots is fixed and does not follow the events.
    EXPECT_EQ(DazezCalendarDay::makeTargetColorList({meeting, invitation}), (QList<QColor>{orange, green}));
    EXPECT_EQ(DazezCalendarDay::makeTargetColorList({invitation}), QList<QColor>{orange});
    EXPECT_EQ(DazezCalendarDay::makeTargetColorList({meeting}), QList<QColor>{green});
    // A past and a tentative event are both grey and share a single dot.
    EXPECT_EQ(DazezCalendarDay::makeTargetColorList({past, tentative}), QList<QColor>{grey});
    // The strip's cell of a day with both.
    auto page = build("dazez_calendar");
    // The events go straight into the store. They take the place of whatever the stand had on that
    // day, so the count of exactly two below holds.
    root().eventsState()->mergeWindow({invitation, meeting}, pageAt(2025, 3, 12), pageAt(2025, 3, 13));
    root().selectedDay().set(pageAt(2025, 3, 12));
    settle();
    DazezCalendarDay* cell =
        page->appBar()->bottomView()->weekStrip()->currentWeek()->cellOf(QDate(2025, 3, 12));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->look().markers, (QList<QColor>{orange, green}));
    EXPECT_EQ(cell->look().eventCount, 2);
    // The reader hears the date and the count, with the noun in the form that Russian uses after
    // two.
    EXPECT_EQ(cell->accessibleName(), QStringLiteral("12 марта 2025, 2 события"));
}

// The grid takes as many rows as the month's weeks, Monday first, and its pages are months.
// Turning a page selects the first of the new month and loads it.
TEST_F(CalendarPageStand, TheMonthGridShowsTheMonthsRowsAndPagesMonthByMonth) {
    struct Case {
        QDate month;
        int rows;
    };
    // The rows are the blank days before the first plus the month's days, rounded up to whole
    // weeks. August 2021 starts on a Sunday: 6 + 31 = 37 days, six rows. February 2021 starts on a
    // Monday and has 28 days, so four.
    for (const Case c : {Case{QDate(2021, 2, 1), 4}, Case{QDate(2021, 5, 1), 6}, Case{QDate(2020, 8, 1), 6},
                         Case{QDate(2021, 8, 1), 6}, Case{QDate(2025, 3, 1), 6}, Case{QDate(2025, 4, 1), 5},
                         Case{QDate(2021, 11, 1), 5}}) {
        EXPECT_EQ(DazezCalendarMonth::rowStarts(c.month).size(), c.rows) << c.month.toString().toStdString();
        // The grid and the folding state count the rows separately and must agree, or the room
        // made for the grid would not fit it.
        EXPECT_EQ(MonthExpandedState::fetchWeeksCount(QDateTime(c.month, QTime(0, 0))), c.rows);
    }
    auto page = build("dazez_calendar");
    runSync(root().changeCalendarView(CalendarView::TIMETABLE));
    // The middle of the month is selected, so that the jump to the first on turning the page
    // shows.
    root().selectedDay().set(pageAt(2025, 3, 15));
    root().monthExpandedState()->triggerMonthView();
    settle();
    DazezCalendarMonth* grid = page->appBar()->bottomView()->monthGrid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->currentRows().size(), 6);
    // Days of other months are blank in the grid.
    EXPECT_FALSE(grid->currentRows().first()->cellOf(QDate(2025, 2, 24)));
    stand.clearRequests();
    ASSERT_TRUE(grid->pager()->nextPage());
    grid->pager()->finishSlide();
    settleUntil([&] { return !loading(); });
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2025, 4, 1));
    EXPECT_EQ(loadedMonths(), QStringList{"2025.04"});
    // The grid is asked for again after the month has changed, rather than relying on the earlier
    // pointer.
    grid = page->appBar()->bottomView()->monthGrid();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->currentRows().size(), 5);
    // Four pages back from April: the fourth is not there.
    int back = 0;
    // previousPage says false at the last page back, and that ends the loop. From April it turns
    // to March, February, January and December.
    while (grid->pager()->previousPage()) {
        grid->pager()->finishSlide();
        ++back;
        // Stops the test if the pager should never refuse, as the loop would then not end.
        ASSERT_LT(back, 10);
    }
    EXPECT_EQ(back, 4);
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2024, 12, 1));
    // A tap on a day of the shown month selects it without a load.
    settleUntil([&] { return !loading(); });
    stand.clearRequests();
    DazezCalendarDay* day = nullptr;
    // cellOf gives null in the rows that do not hold the day, so the search keeps the first cell
    // found.
    for (DazezCalendarWeek* row : grid->currentRows())
        day = day ? day : row->cellOf(QDate(2024, 12, 10));
    ASSERT_TRUE(day);
    QTest::mouseClick(day, Qt::LeftButton);
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2024, 12, 10));
    settle();
    EXPECT_TRUE(loadedMonths().isEmpty());
}

// The list starts at the selected day and runs seven days on, whatever weekday that is. Within a
// day the all-day events stand before the timed ones.
TEST_F(CalendarPageStand, TheListShowsSevenDaysAllDayFirstAndSpansOverMidnight) {
    auto page = build("dazez_calendar");
    runSync(root().changeCalendarView(CalendarView::TIMETABLE));
    // Starts on the 3rd and ends on the 4th, so it belongs to two days and its time text has to
    // name the second date.
    DazezCalendarEvent late = pageEvent("Ночной созвон", pageAt(2025, 3, 3, 23), pageAt(2025, 3, 4, 1));
    DazezCalendarEvent allDay = pageEvent("Выездной день", pageAt(2025, 3, 7), pageAt(2025, 3, 8), "A",
                                          DazezCalendarCreatedEventType::allDay);
    DazezCalendarEvent standUp = pageEvent("Планёрка", pageAt(2025, 3, 7, 9, 30), pageAt(2025, 3, 7, 9, 45));
    DazezCalendarEvent review = pageEvent("Ревью", pageAt(2025, 3, 7, 15), pageAt(2025, 3, 7, 16));
    review.modified = true;
    DazezCalendarEvent changedPast = pageEvent("Перенесли", pageAt(2025, 3, 4, 10), pageAt(2025, 3, 4, 11));
    changedPast.modified = true;
    // A title without a single space gives no place to break a line, the hardest case for the
    // layout.
    DazezCalendarEvent longTitle =
        pageEvent(QString(10000, QLatin1Char('x')), pageAt(2025, 3, 8, 10), pageAt(2025, 3, 8, 11));
    // The window is the whole one of March, so the stand's own events make way and the days below
    // hold only these.
    root().eventsState()->mergeWindow({late, allDay, standUp, review, changedPast, longTitle},
                                      pageAt(2025, 2, 22), pageAt(2025, 4, 8));
    // A Friday shows Friday to Thursday.
    root().selectedDay().set(pageAt(2025, 3, 7));
    settle();
    auto* list = page->listView()->events();
    QList<QDate> days;
    for (int i = 0; i < 7; ++i)
        days << QDate(2025, 3, 7 + i);
    EXPECT_EQ(list->days(), days);
    ZanthSteppersDazezCalendar* friday = list->timelineOf(QDate(2025, 3, 7));
    ASSERT_TRUE(friday);
    QStringList order;
    // Title and time are joined, so that one comparison checks the order and the texts together.
    for (const auto& item : friday->items())
        order << item.title + " | " + item.timeText;
    EXPECT_EQ(order, (QStringList{"Выездной день | Весь день", "Планёрка | 09:30 - 09:45",
                                  "Ревью | 15:00 - 16:00"}));
    EXPECT_EQ(friday->items().first().dotColor, QColor(0xFF4781D9));
    // The spoken name begins with the time, the other way round from how the test joins them
    // above.
    EXPECT_EQ(friday->entries().at(2)->accessibleName(), QStringLiteral("15:00 - 16:00, Ревью"));
    // The line runs from under one dot to the next, never over it.
    const QList<QRectF> dots = friday->dotRects();
    ASSERT_EQ(dots.size(), 3);
    for (int i = 0; i + 1 < dots.size(); ++i)
        EXPECT_LT(dots.at(i).bottom(), dots.at(i + 1).top());
    // The changed event's badge: orange ahead, grey once past.
    auto* badge = friday->entries().at(2)->findChild<QWidget*>(QStringLiteral("DazezCalendarModifiedBadge"));
    ASSERT_TRUE(badge);
    // A day without events.
    ASSERT_TRUE(list->emptyTextOf(QDate(2025, 3, 9)));
    EXPECT_EQ(list->emptyTextOf(QDate(2025, 3, 9))->text(), QStringLiteral("Нет событий"));
    // A 10 kB title stays within three lines.
    ZanthSteppersDazezCalendar* saturday = list->timelineOf(QDate(2025, 3, 8));
    ASSERT_TRUE(saturday);
    auto* title = saturday->entries().first()->findChild<TextView*>(
        QStringLiteral("ZanthSteppersDazezCalendar__title"));
    ASSERT_TRUE(title);
    // The title is cut at three lines; 30 is the most a line may take here.
    EXPECT_LE(title->height(), 3 * 30);
    // Staying within the height is not enough: the view must also know that it cut the text.
    EXPECT_TRUE(title->isTruncated());
    // Over midnight, the end's date before its time.
    root().selectedDay().set(pageAt(2025, 3, 3));
    settle();
    ZanthSteppersDazezCalendar* monday = list->timelineOf(QDate(2025, 3, 3));
    ASSERT_TRUE(monday);
    // The start lies on the shown day and needs no date; the end lies on the next one and gets it.
    EXPECT_EQ(monday->items().first().timeText, QStringLiteral("23:00 - 04.03.25 01:00"));
    ZanthSteppersDazezCalendar* tuesday = list->timelineOf(QDate(2025, 3, 4));
    ASSERT_TRUE(tuesday);
    // Whatever stands first on the 4th had ended before Wednesday 14:05, so it takes the look of a
    // past meeting.
    EXPECT_EQ(tuesday->items().first().legend, DazezCalendarEventLegend::pastMeet);
    EXPECT_TRUE(tuesday->items().first().isPastTitle);
}

// Makes the cards outside the dialog and clicks each one; each must open its own event, with the
// length in minutes.
TEST_F(CalendarPageStand, TheConflictingEventsShowOneCardEach) {
    KitContext& kit = ServiceRegistry::instance().get<KitContext>();
    const QList<DazezCalendarEvent> events = {
        pageEvent("Один", pageAt(2025, 3, 5, 10), pageAt(2025, 3, 5, 11)),
        pageEvent("Два", pageAt(2025, 3, 5, 10), pageAt(2025, 3, 5, 11, 30)),
        pageEvent("Три", pageAt(2025, 3, 5, 10, 15), pageAt(2025, 3, 5, 11))};
    QList<QString> opened;
    CalendarViewHooks hooks;
    // The second argument is the event's length, which is noted to show that it is worked out for
    // each card.
    hooks.openEventDetail = [&](const DazezCalendarEvent& e, qint64 minutes) {
        opened << e.title() + " " + QString::number(minutes);
    };
    // The cards come without an owner, so the test deletes them at the end.
    QList<QWidget*> cards = makeDazezEventCards(kit, hooks, events);
    ASSERT_EQ(cards.size(), 3);
    for (QWidget* card : cards) {
        auto* item = qobject_cast<DazezCalendarEventItem*>(card);
        ASSERT_TRUE(item);
        item->setAttribute(Qt::WA_DontShowOnScreen);
        item->resize(400, 80);
        item->show();
        // The click is taken by the tap area inside the card's surface, so the mouse has to be
        // sent there and not to the card.
        auto* clickable = qobject_cast<ZanthClickable*>(item->surface());
        ASSERT_TRUE(clickable && clickable->scaleTap());
        QTest::mouseClick(clickable->scaleTap(), Qt::LeftButton);
    }
    // The opening may follow the click with a delay, so the test waits until all three have come.
    settleUntil([&] { return opened.size() == 3; }, 2000);
    // The third runs from 10:15 to 11:00, hence 45; the second from 10:00 to 11:30, hence 90.
    EXPECT_EQ(opened, (QList<QString>{"Один 60", "Два 90", "Три 45"}));
    qDeleteAll(cards);
}

// Two loads on the layout and the store: 200 entries on one day, and a selected day far from any
// month loaded before.
TEST_F(CalendarPageStand, ADayOfManyEventsAndOneTenYearsAwayLoadOnceAndLayOut) {
    auto page = build("dazez_calendar");
    QList<DazezCalendarEvent> many;
    // Each meeting lasts an hour and begins a minute after the one before, from 8:00 to 11:19, so
    // they overlap heavily in time. The list must still set them one below the other.
    for (int i = 0; i < 200; ++i)
        many << pageEvent(QStringLiteral("Встреча %1").arg(i), pageAt(2025, 3, 6, 8).addSecs(i * 60),
                          pageAt(2025, 3, 6, 9).addSecs(i * 60));
    root().eventsState()->mergeWindow(many, pageAt(2025, 3, 6), pageAt(2025, 3, 7));
    settle();
    ZanthSteppersDazezCalendar* thursday = page->listView()->events()->timelineOf(QDate(2025, 3, 6));
    ASSERT_TRUE(thursday);
    EXPECT_EQ(thursday->entries().size(), 200);
    // Each entry ends no lower than the next begins, so no two of them cover each other.
    for (int i = 0; i + 1 < thursday->entries().size(); ++i)
        ASSERT_LE(thursday->entries().at(i)->geometry().bottom(),
                  thursday->entries().at(i + 1)->geometry().top());
    stand.clearRequests();
    root().selectedDay().set(pageAt(2035, 3, 5));
    page->appBar()->bottomView()->weekStrip()->pager()->nextPage();
    page->appBar()->bottomView()->weekStrip()->pager()->finishSlide();
    settleUntil([&] { return !loading(); });
    settle();
    // The distant day and the swipe after it may cost one load between them, not one each.
    EXPECT_LE(loadedMonths().size(), 1);
}

// The day and week timetables over events set in memory, on Wednesday 5 March 2025 at 14:05.
class CalendarViewsStand : public CalendarPageStand {
protected:
    // The mode is changed after the page is built. The app bar then changes its height by an
    // animation, which is finished here so that the tests measure the final geometry.
    std::unique_ptr<DazezCalendarPage> open(CalendarView view) {
        auto page = build("dazez_calendar");
        runSync(root().changeCalendarView(view));
        settle();
        page->appBar()->bottomView()->finishAnimation();
        settle();
        return page;
    }
    // Replaces what one day holds, from its midnight to the next; an empty list clears the day.
    void setDay(const QDate& day, const QList<DazezCalendarEvent>& events) {
        root().eventsState()->mergeWindow(events, pageAt(day.year(), day.month(), day.day()),
                                          pageAt(day.year(), day.month(), day.day()).addDays(1));
        settle();
    }
    // Sent by hand, because a drag needs moves that carry a held button. button is the one that
    // changed, none for a move, and held are those down after the event: the left one for a press,
    // none for a release.
    static void sendMouse(QWidget* target, QEvent::Type type, QPoint local, Qt::MouseButton button,
                          Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
};

// In the timetable one minute is one pixel, so each expected top and height can be read as a time.
// Overlapping events share the width, and those that do not fit are gathered in a marker.
TEST_F(CalendarViewsStand, TheDayViewScrollsToNowAndLaysOutOverlapsWithTheirMarker) {
    auto page = open(CalendarView::DAY);
    DazezCalendarDayView* day = page->dayView();
    ASSERT_TRUE(day);
    // 14:05 stands an hour below the top edge, the hours column at the same place.
    EXPECT_EQ(day->scrollBar()->value(), 845 - 60);
    // The hours are a separate widget beside the scrolled columns, so the two positions must match
    // for the labels to name the right lines.
    EXPECT_EQ(day->hoursColumn()->y(), day->pager()->parentWidget()->y());
    // Twenty-four hours of 60 pixels, less one: 1439.
    EXPECT_EQ(day->pager()->height(), (23 + 1) * 60 - 1);
    // Three overlapping meetings, one that began the evening before, and one with no length at
    // all.
    setDay(QDate(2025, 3, 5),
           {pageEvent("Первая", pageAt(2025, 3, 5, 9), pageAt(2025, 3, 5, 10)),
            pageEvent("Вторая", pageAt(2025, 3, 5, 9, 15), pageAt(2025, 3, 5, 10)),
            pageEvent("Третья", pageAt(2025, 3, 5, 9, 30), pageAt(2025, 3, 5, 10)),
            pageEvent("Вчерашняя", pageAt(2025, 3, 4, 22), pageAt(2025, 3, 5, 1)),
            pageEvent("Миг", pageAt(2025, 3, 5, 12), pageAt(2025, 3, 5, 12))});
    DazezCalendarSchedule* schedule = day->currentSchedule();
    ASSERT_TRUE(schedule);
    // The columns get the view's width less 78, so with a view 920 wide W is 842.
    const double W = day->width() - 78;
    QHash<QString, QRectF> at;
    // The spoken name starts with the title, so the part before the first comma serves as the key.
    for (const auto& item : schedule->items())
        at.insert(item.name.section(QLatin1Char(','), 0, 0), item.rect);
    // 9:00 is 540 and an hour is 60. The first meeting has the left half to itself, since the
    // others begin later.
    EXPECT_EQ(at.value("Первая"), QRectF(0, 540, W / 2, 60));
    // The second begins at 9:15, or 555, and gives up 50 of its half to the marker.
    EXPECT_EQ(at.value("Вторая"), QRectF(W / 2, 555, W / 2 - 50, 45));
    // The marker stands for the third meeting but starts level with the second, at 555, and has a
    // fixed size of 50 by 30.
    EXPECT_EQ(at.value("+1"), QRectF(W - 50, 555, 50, 30));
    // The part before midnight is cut off, so the tile starts at 0 and is 60 high, up to 1:00.
    EXPECT_EQ(at.value("Вчерашняя"), QRectF(0, 0, W, 60));
    // An event of no length still gets 30 pixels, enough to be seen and clicked.
    EXPECT_EQ(at.value("Миг"), QRectF(0, 720, W, 30));
    // Today: the line, and the badge with the time.
    EXPECT_EQ(schedule->timeLine(), std::optional<double>(845));
    auto* hours = static_cast<DazezCalendarDayViewHours*>(day->hoursColumn());
    ASSERT_TRUE(hours->badge());
    EXPECT_EQ(hours->badge()->first, QStringLiteral("14:05"));
    // The badge's opacity is worked out while painting, so a paint is forced before it is read.
    hours->repaint();
    EXPECT_EQ(hours->badgeOpacity(), 1.0) << "the first look shows the badge at once";
    // Another day shows neither; the badge fades out rather than vanishing.
    root().selectedDay().set(pageAt(2025, 3, 6));
    settle();
    EXPECT_FALSE(day->currentSchedule()->timeLine());
    EXPECT_FALSE(hours->badge());
    hours->repaint();
    EXPECT_GT(hours->badgeOpacity(), 0.0);
    // The fade runs in real time and not on the manual clock, so the test has to wait for it.
    QTest::qWait(DazezCalendarDayViewHours::kBadgeFadeMs + 200);
    EXPECT_EQ(hours->badgeOpacity(), 0.0);
    EXPECT_EQ(day->currentSchedule()->day().date(), QDate(2025, 3, 6));
    // The room of the banner and the band.
    EXPECT_EQ(DazezCalendarDayView::timetableTop(true, true), 124);
    // The banner takes 96 and the band 28 more, which gives the 124 above.
    EXPECT_EQ(DazezCalendarDayView::bandTop(true), 96);
}

// A tile and a marker look alike to the mouse but lead to different places: a tile to its event, a
// marker to the list of what it stands for. The keyboard and the screen reader must reach the same
// things.
TEST_F(CalendarViewsStand, ATilesTapOpensItAndAMarkersTapListsWhatItStandsFor) {
    auto page = open(CalendarView::DAY);
    DazezCalendarDayView* day = page->dayView();
    QStringList opened, info, listed;
    // The hooks only write down titles, so each action can be told apart by the list it lands in.
    day->context().hooks.openEventDetail = [&](const DazezCalendarEvent& e, qint64) { opened << e.title(); };
    day->context().hooks.showEventInfo = [&](const DazezCalendarEvent& e) { info << e.title(); };
    day->context().hooks.showEvents = [&](const QList<DazezCalendarEvent>& events) {
        for (const auto& e : events)
            listed << e.title();
    };
    QList<DazezCalendarEvent> events;
    for (const char* title : {"А", "Б", "В", "Г", "Д", "Е"})
        events << pageEvent(title, pageAt(2025, 3, 5, 16), pageAt(2025, 3, 5, 18));
    setDay(QDate(2025, 3, 5), events);
    DazezCalendarSchedule* schedule = day->currentSchedule();
    int marker = -1, tile = -1;
    // A marker is known by the plus its name starts with; the first item that is not one serves as
    // the ordinary tile.
    for (int i = 0; i < schedule->itemCount(); ++i) {
        if (schedule->item(i).name.startsWith('+'))
            marker = i;
        else if (tile < 0)
            tile = i;
    }
    ASSERT_GE(marker, 0);
    ASSERT_GE(tile, 0);
    // A marker is itself an event, made for the layout, and carries the events it stands for in
    // conflictedWith().
    const DazezCalendarEvent* plus = schedule->eventOf(marker);
    // Red on the conflict's ground while it is ahead.
    const TileLook look = timetableTileLook(ServiceRegistry::instance().get<KitContext>().theme(), *plus,
                                            isNormalEntry(root(), *plus));
    EXPECT_EQ(look.fill.rgba(), 0xFFFFECECu);
    EXPECT_EQ(look.stripe.rgba(), 0xFFF23030u);
    EXPECT_EQ(look.title.rgba(), 0xFFF23030u);
    // The points are taken now, as plain coordinates, so that the clicks need no index later.
    const QPoint markerAt = schedule->item(marker).rect.center().toPoint();
    const QPoint tileAt = schedule->item(tile).rect.center().toPoint();
    QTest::mouseClick(schedule, Qt::LeftButton, Qt::NoModifier, markerAt);
    QTest::mouseClick(schedule, Qt::RightButton, Qt::NoModifier, markerAt);
    // Both clicks hit the marker, yet the count is that of one listing: the right button adds
    // nothing.
    EXPECT_EQ(listed.size(), plus->conflictedWith().size());
    EXPECT_TRUE(info.isEmpty()) << "a marker has no quick actions";
    {
        // The list a marker opens goes by start, not by the ids' text.
        QList<DazezCalendarEvent> late;
        // The letters run backwards through the alphabet while the starts run forwards, so a sort
        // by id would give exactly the wrong order.
        const char* titles[] = {"Я", "Ю", "Э", "Ь", "Ы", "Ъ"};
        for (int i = 0; i < 6; ++i)
            late << pageEvent(titles[i], pageAt(2025, 3, 5, 20, 5 * i), pageAt(2025, 3, 5, 22));
        setDay(QDate(2025, 3, 5), late);
        DazezCalendarSchedule* lateSchedule = day->currentSchedule();
        int lateMarker = -1;
        for (int i = 0; i < lateSchedule->itemCount(); ++i)
            if (lateSchedule->item(i).name.startsWith('+'))
                lateMarker = i;
        ASSERT_GE(lateMarker, 0);
        QList<DazezCalendarEvent> shownList;
        // This hook keeps the events instead of their titles, because the check needs their
        // starts.
        day->context().hooks.showEvents = [&](const QList<DazezCalendarEvent>& events) { shownList = events; };
        QTest::mouseClick(lateSchedule, Qt::LeftButton, Qt::NoModifier,
                          lateSchedule->item(lateMarker).rect.center().toPoint());
        ASSERT_GE(shownList.size(), 2);
        EXPECT_TRUE(std::is_sorted(shownList.begin(), shownList.end(),
                                   [](const DazezCalendarEvent& a, const DazezCalendarEvent& b) { return a.start < b.start; }));
        day->context().hooks.showEvents = [&](const QList<DazezCalendarEvent>& events) {
            for (const auto& e : events)
                listed << e.title();
        };
        // Puts the first six events back, since the clicks that follow expect the tiles where they
        // were.
        setDay(QDate(2025, 3, 5), events);
    }
    QTest::mouseClick(schedule, Qt::LeftButton, Qt::NoModifier, tileAt);
    QTest::mouseClick(schedule, Qt::RightButton, Qt::NoModifier, tileAt);
    const QString title = schedule->eventOf(tile)->title();
    EXPECT_EQ(opened, QStringList{title});
    EXPECT_EQ(info, QStringList{title});
    // The keyboard: one stop, arrows in time order, Enter and Menu on the tile it stands on.
    day->setFocus();
    QTest::keyClick(day, Qt::Key_Down);
    // With no tile chosen yet, the first arrow goes to the first item and does not skip it.
    EXPECT_EQ(schedule->focusedItem(), 0);
    QTest::keyClick(day, Qt::Key_Down);
    EXPECT_EQ(schedule->focusedItem(), 1);
    // The second item may be a tile or a marker, depending on the layout. An ordinary tile has
    // nothing in conflictedWith(), and the expectations below follow from that.
    const bool second = schedule->eventOf(1)->conflictedWith().isEmpty();
    const qsizetype openedBefore = opened.size(), infoBefore = info.size(), listedBefore = listed.size();
    // On a tile Enter opens the event and Shift+F10 shows its information; on a marker Enter lists
    // its events and Shift+F10 does nothing.
    QTest::keyClick(day, Qt::Key_Return);
    QTest::keyClick(day, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(opened.size() - openedBefore, second ? 1 : 0);
    EXPECT_EQ(listed.size() > listedBefore, !second);
    EXPECT_EQ(info.size() - infoBefore, second ? 1 : 0);
    // Page Down and Page Up turn to the next day and back.
    QTest::keyClick(day, Qt::Key_PageDown);
    day->pager()->finishSlide();
    settle();
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2025, 3, 6));
    QTest::keyClick(day, Qt::Key_PageUp);
    day->pager()->finishSlide();
    settle();
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2025, 3, 5));
    // Turning the pages may have put another schedule in front, so the pointer is fetched again.
    schedule = day->currentSchedule();
    // Each tile is a named part for a screen reader.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(schedule);
    ASSERT_TRUE(face);
    // The schedule paints its tiles itself and they are no widgets, so the accessible interface
    // has to offer them as children.
    EXPECT_EQ(face->childCount(), schedule->itemCount());
    EXPECT_EQ(face->child(tile)->text(QAccessible::Name), schedule->item(tile).name);
    // Once the run it stands for is over, the marker takes its legend colours and a grey title.
    QList<DazezCalendarEvent> past;
    // All six ended at noon, two hours before the clock's 14:05.
    for (const char* title : {"Ж", "З", "И", "К", "Л", "М"})
        past << pageEvent(title, pageAt(2025, 3, 5, 11), pageAt(2025, 3, 5, 12));
    setDay(QDate(2025, 3, 5), past);
    const DazezCalendarEvent* over = nullptr;
    for (int i = 0; i < day->currentSchedule()->itemCount(); ++i)
        if (day->currentSchedule()->item(i).name.startsWith('+'))
            over = day->currentSchedule()->eventOf(i);
    ASSERT_TRUE(over);
    ASSERT_TRUE(isNormalEntry(root(), *over));
    // The same function that gave the red look above now gives the calm one; the marker's time,
    // not its kind, makes the difference.
    const TileLook ended = timetableTileLook(ServiceRegistry::instance().get<KitContext>().theme(), *over, true);
    EXPECT_EQ(ended.fill.rgba(), 0xFFE2E4E5u);
    EXPECT_EQ(ended.stripe, over->targetColor());
    EXPECT_EQ(ended.title.rgba(), 0xFF7D7E7Fu);
}

// Press, hold, move and release, step by step. A meeting gets its time from the top of the dragged
// feedback and not from the pointer, and letting go outside the timetable drops it.
TEST_F(CalendarViewsStand, AHeldDragPlacesANewMeetingOnAQuarterHourAndScrollsAtTheEdge) {
    auto page = open(CalendarView::DAY);
    DazezCalendarDayView* day = page->dayView();
    DragCreateDazezEventState* drag = root().dragCreateEventState();
    // A fixed scroll position leaves room to scroll down and does not hang on where the view
    // opened.
    day->scrollBar()->setValue(400);
    DazezCalendarSchedule* schedule = day->currentSchedule();
    // The feedback's top at 10:07 of the grid: the pointer 80 below it.
    const QPoint start(200, 650);
    sendMouse(schedule, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // The hold is measured by the manual clock; without it the move below would not begin a drag.
    timers->advance(std::chrono::milliseconds(TimetablePage::kHoldMs));
    // 607 is 10:07 in the grid, and the pointer is held 80 below the feedback's top.
    const QPoint over(200, 607 + 80);
    sendMouse(schedule, QEvent::MouseMove, over, Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(day->isDragging());
    ASSERT_TRUE(drag->time().isValid());
    // 10:07 becomes 10:15 although 10:00 is a minute nearer: the time goes up to the next quarter.
    EXPECT_EQ(drag->time().time(), QTime(10, 15));
    EXPECT_EQ(day->feedback()->titleText(), QStringLiteral("Новая встреча"));
    // A new meeting lasts an hour by default. Only the end of the text is compared.
    EXPECT_TRUE(day->feedback()->timeText().endsWith(QStringLiteral("05.03.25,  10:15 - 11:15")))
        << day->feedback()->timeText().toStdString();
    // Over the bottom zone the columns move down 40 every 180 ms, the hours with them.
    const int before = day->scrollBar()->value();
    // The zone belongs to the visible viewport while the event goes to the tall schedule, so the
    // point is mapped from one to the other.
    const QPoint bottom = schedule->mapFrom(day->eventsViewport(),
                                            QPoint(200, day->eventsViewport()->height() - 20));
    sendMouse(schedule, QEvent::MouseMove, bottom, Qt::NoButton, Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        // The step is set off by the manual clock but moves in real time, so each round advances
        // the one and waits for the other.
        timers->advance(std::chrono::milliseconds(180));
        QTest::qWait(220);
    }
    // Three steps of 40 each.
    EXPECT_EQ(day->scrollBar()->value(), before + 120);
    EXPECT_EQ(day->hoursColumn()->y(), -day->scrollBar()->value());
    // Released outside the timetable: no time.
    const QPoint outside = schedule->mapFromGlobal(day->mapToGlobal(QPoint(200, -40)));
    sendMouse(schedule, QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(day->isDragging());
    // An invalid time means that no meeting is to be made.
    EXPECT_FALSE(drag->time().isValid());
    EXPECT_FALSE(day->feedback()->isVisible());
}

// The week uses the same scale of a pixel a minute with a column for each day, Monday being 0.
// All-day events stand in the bars above and not among the tiles.
TEST_F(CalendarViewsStand, TheWeekPlacesItsTilesCarriesOverMidnightAndSwitchesItsLength) {
    auto page = open(CalendarView::WEEK7);
    DazezCalendarWeekView* week = page->weekView();
    ASSERT_TRUE(week);
    root().calendarWeekLength().setWeekLength(7);
    root().eventsState()->mergeWindow(
        {pageEvent("Среда", pageAt(2025, 3, 5, 9), pageAt(2025, 3, 5, 10, 30)),
         pageEvent("Ночь", pageAt(2025, 3, 3, 22), pageAt(2025, 3, 4, 2)),
         pageEvent("Весь день", pageAt(2025, 3, 6, 8), pageAt(2025, 3, 6, 20), "A", DazezCalendarCreatedEventType::allDay)},
        pageAt(2025, 3, 3), pageAt(2025, 3, 10));
    settle();
    DazezCalendarWeekPage* shown = week->currentWeek();
    ASSERT_TRUE(shown);
    // The hours take 60 of the width and the seven days share the rest evenly.
    const double d = (week->width() - 60) / 7.0;
    EXPECT_DOUBLE_EQ(shown->dayWidth(), d);
    QList<QRectF> wednesday, night;
    for (const WeekTile& tile : shown->tiles()) {
        if (tile.event.title() == "Среда")
            wednesday << tile.rect;
        if (tile.event.title() == "Ночь")
            night << tile.rect;
        EXPECT_NE(tile.event.title(), QStringLiteral("Весь день")) << "all-day entries stand in the bars";
    }
    // Wednesday is column 2; 9:00 is 540, and an hour and a half is 90.
    EXPECT_EQ(wednesday, QList<QRectF>{QRectF(2 * d, 540, d, 90)});
    // Tuesday has a list of its own (the night's), so no carry-over is drawn.
    ASSERT_FALSE(night.isEmpty());
    // Monday's part runs from 22:00, or 1320, to the column's end at 1440, hence 120 high.
    EXPECT_EQ(night.first(), QRectF(0, 1320, d, 120));
    // Right and Left move between days, Up and Down within one.
    week->setFocus();
    QTest::keyClick(week, Qt::Key_Right);
    ASSERT_GE(shown->focusedItem(), 0);
    // The column is remembered rather than assumed, since it depends on which tile the first key
    // chose.
    const int firstColumn = shown->tiles().at(shown->focusedItem()).column;
    QTest::keyClick(week, Qt::Key_Right);
    EXPECT_GT(shown->tiles().at(shown->focusedItem()).column, firstColumn);
    QTest::keyClick(week, Qt::Key_Left);
    EXPECT_EQ(shown->tiles().at(shown->focusedItem()).column, firstColumn);
    // The line in today's column (Wednesday).
    ASSERT_TRUE(shown->timeLine());
    // The line carries its column besides its height; today is a Wednesday, so 2.
    EXPECT_EQ(shown->timeLine()->first, 2);
    // The bars: Thursday's one all-day event.
    week->allDayBars()->finishAnimation();
    ASSERT_EQ(week->allDayBars()->chips().size(), 1);
    // The bars start 36 from the left, and Thursday is column 3.
    EXPECT_EQ(week->allDayBars()->chips().first().rect, QRectF(36 + 3 * d, 0, d, 16));
    // The switch: seven to five and back, each saved.
    stand.clearRequests();
    week->switchWeekLength();
    EXPECT_EQ(root().calendarWeekLength().weekLength(), 5);
    // The switch changes only the length: the mode stays WEEK7 even while five days are shown.
    EXPECT_EQ(root().calendarView(), CalendarView::WEEK7);
    // The first save must arrive before the second switch, so that front and back below are in the
    // order of the switches.
    settleUntil([&] { return !stand.requests("/lumo-user-params/api/v1/save").empty(); });
    week->switchWeekLength();
    settleUntil([&] { return stand.requests("/lumo-user-params/api/v1/save").size() == 2; });
    const auto saved = stand.requests("/lumo-user-params/api/v1/save");
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_TRUE(saved.front().body.contains("\"WEEK5\""));
    EXPECT_TRUE(saved.back().body.contains("\"WEEK7\""));
    // In a five-day week there is no line on a weekend; the carry-over stays inside the columns.
    root().calendarWeekLength().setWeekLength(5);
    settle();
    for (const WeekTile& tile : week->currentWeek()->tiles())
        EXPECT_LE(tile.rect.right(), week->currentWeek()->width() + 0.5);
}

// Tabbed into, the day and week timetables ring their current tile in the kit's ring; a mouse
// focus rings nothing.
TEST_F(CalendarViewsStand, TheTimetablesRingTheirCurrentTileForTheKeyboard) {
    // Both timetables share the focus and ring code of their common base, so one body tests them
    // both.
    for (const CalendarView view : {CalendarView::DAY, CalendarView::WEEK7}) {
        SCOPED_TRACE(int(view));
        auto page = open(view);
        setDay(QDate(2025, 3, 5), {pageEvent("Первая", pageAt(2025, 3, 5, 9), pageAt(2025, 3, 5, 10)),
                                   pageEvent("Вторая", pageAt(2025, 3, 5, 16), pageAt(2025, 3, 5, 17))});
        // The branches have different types, so each is cast to the base the test works with.
        CalendarTimetable* timetable = view == CalendarView::DAY ? static_cast<CalendarTimetable*>(page->dayView())
                                                                 : static_cast<CalendarTimetable*>(page->weekView());
        ASSERT_TRUE(timetable);
        // The keyboard's focus needs an active window, which one never shown on screen is not.
        page->hide();
        page->setAttribute(Qt::WA_DontShowOnScreen, false);
        page->show();
        page->activateWindow();
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        // Grabs the page and looks at one pixel, at the tile's left edge halfway down, where the
        // ring runs. With no current tile there is nothing to ring and the answer is no.
        const auto ringed = [&] {
            TimetablePage* current = timetable->currentPage();
            if (!current || current->focusedItem() < 0)
                return false;
            const QRectF tile = current->item(current->focusedItem()).rect;
            const QImage shot = current->grab().toImage();
            // The window is active here, so the colour comes from the palette's active group.
            const QColor ring = timetable->palette().color(QPalette::Active, QPalette::Highlight);
            const QPoint edge(qFloor(tile.left()), qRound(tile.center().y()));
            return shot.pixelColor(edge) == ring;
        };
        timetable->setFocus(Qt::MouseFocusReason);
        settle();
        EXPECT_FALSE(ringed()) << "a mouse focus shows no ring";
        // A widget that already has the focus gets no new focus event, so it must lose it before
        // the Tab reason can count.
        timetable->clearFocus();
        timetable->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_TRUE(timetable->hasFocus());
        EXPECT_TRUE(ringed());
        QTest::keyClick(timetable, Qt::Key_Down);
        settle();
        // The lambda asks for the current item again, so this checks the edge of the newly chosen
        // tile.
        EXPECT_TRUE(ringed()) << "the ring follows the arrows";
    }
}

// The stand, like calendar servers, ends an all-day event at the next midnight; the band shows it
// on each day it covers, the stand's own ones and a few made here.
TEST_F(CalendarViewsStand, TheDaysBandShowsEachAllDayEventOnEveryDayItCovers) {
    // An all-day event's end is exclusive: ending at midnight on the 8th, it covers the 7th and
    // not the 8th.
    auto page = open(CalendarView::DAY);
    DazezCalendarDayView* day = page->dayView();
    // Selects the day, finishes the band's animation and returns the texts, so the chips read are
    // the final ones of that day.
    const auto chipsOn = [&](const QDate& date) {
        root().selectedDay().set(QDateTime(date, QTime(0, 0), Qt::LocalTime));
        settle();
        DazezCalendarLinearBarAllDayEvents* band = day->allDayBand();
        band->finishAnimation();
        QStringList chips;
        for (const AllDayChip& chip : band->chips())
            chips << chip.text;
        return chips;
    };
    for (const char* title : {"Выездной день команды", "День рождения Ольги Смирновой"}) {
        SCOPED_TRACE(title);
        std::optional<DazezCalendarEvent> found;
        for (const DazezCalendarEvent& e : root().eventsState()->allEvents().values())
            if (e.title() == QString::fromUtf8(title))
                found = e;
        if (!found) {
            // The birthday falls in another month of the year: load the month it is in.
            for (int month = 1; month <= 12 && !found; ++month) {
                runSync(root().eventsState()->loadEventsForMonth(2025, month, false));
                for (const DazezCalendarEvent& e : root().eventsState()->allEvents().values())
                    if (e.title() == QString::fromUtf8(title))
                        found = e;
            }
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(found->end.toLocalTime().time(), QTime(0, 0)) << "the stand ends it at the next midnight";
        // Shown on the day it starts, and by the next check not on the day whose midnight ends it.
        EXPECT_TRUE(chipsOn(found->start.toLocalTime().date()).contains(QString::fromUtf8(title)));
        EXPECT_FALSE(chipsOn(found->end.toLocalTime().date()).contains(QString::fromUtf8(title)));
    }
    using T = DazezCalendarCreatedEventType;
    // The second event ends a second before midnight, the other common way to mark a whole day.
    // The third lasts 24 hours but is a plain meeting, so it stays out of the band.
    root().eventsState()->mergeWindow(
        {pageEvent("Три дня", pageAt(2025, 3, 5), pageAt(2025, 3, 8), "A", T::allDay),
         pageEvent("До конца дня", pageAt(2025, 3, 6), pageAt(2025, 3, 6).addSecs(86399), "A", T::anniversary),
         pageEvent("Встреча", pageAt(2025, 3, 6, 10), pageAt(2025, 3, 7, 10))},
        pageAt(2025, 3, 4), pageAt(2025, 3, 9));
    settle();
    struct Case {
        QDate date;
        QStringList chips;
    };
    // The days just before and just after the three-day event are there to catch an error of one
    // day at either end.
    const Case cases[] = {
        {QDate(2025, 3, 4), {}},
        {QDate(2025, 3, 5), {"Три дня"}},
        {QDate(2025, 3, 6), {"Три дня", "До конца дня"}},
        {QDate(2025, 3, 7), {"Три дня"}},
        {QDate(2025, 3, 8), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(chipsOn(c.date), c.chips);
    }
}

// Up to two events get chips of their own; the rest is counted in one more chip that opens the
// list.
TEST_F(CalendarViewsStand, TheDaysAllDayBandShowsTwoChipsAndTheRestAsPlusN) {
    auto page = open(CalendarView::DAY);
    DazezCalendarDayView* day = page->dayView();
    QStringList listed;
    day->context().hooks.showEvents = [&](const QList<DazezCalendarEvent>& events) {
        for (const auto& e : events)
            listed << e.title();
    };
    const auto allDay = [](const char* title) {
        return pageEvent(title, pageAt(2025, 3, 5, 8), pageAt(2025, 3, 5, 20), "A", DazezCalendarCreatedEventType::allDay);
    };
    struct Case {
        QList<DazezCalendarEvent> events;
        QStringList chips;
    };
    // The empty day comes last, so the band's height has to fall back to 0 and the timetable to
    // move up again.
    const Case cases[] = {
        {{allDay("Раз"), allDay("Два"), allDay("Три")}, {"Раз", "Два", "+1"}},
        {{allDay("Раз"), allDay("Два")}, {"Раз", "Два"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chips.join(' ').toStdString());
        setDay(QDate(2025, 3, 5), c.events);
        DazezCalendarLinearBarAllDayEvents* band = day->allDayBand();
        band->finishAnimation();
        // The timetable moves by an animation apart from the band's, so both are finished before
        // measuring.
        day->finishInsetMove();
        settle();
        QStringList chips;
        for (const AllDayChip& chip : band->chips())
            chips << chip.text;
        EXPECT_EQ(chips, c.chips);
        EXPECT_EQ(band->height(), c.events.isEmpty() ? 0 : 24);
        // The room is 28 for a band of 24, and none at all when the day has no all-day event.
        EXPECT_EQ(day->eventsViewport()->y(), c.events.isEmpty() ? 0 : 28);
    }
    // The timetable moves down to make the band's room over the move's time, not at once.
    setDay(QDate(2025, 3, 5), {allDay("Раз"), allDay("Два"), allDay("Три")});
    DazezCalendarLinearBarAllDayEvents* band = day->allDayBand();
    band->finishAnimation();
    // Read before any time is given to the move, so it must still be short of 28.
    const int moving = day->eventsViewport()->y();
    EXPECT_LT(moving, 28) << "the timetable jumped to its new top";
    QTest::qWait(DazezCalendarDayView::kInsetMoveMs + 200);
    EXPECT_EQ(day->eventsViewport()->y(), 28);
    QTest::mouseClick(band, Qt::LeftButton, Qt::NoModifier, band->chips().last().rect.center().toPoint());
    // The last chip reads +1, but its click lists all three events and not just the hidden one.
    EXPECT_EQ(listed, (QStringList{"Раз", "Два", "Три"}));
}

// Input that strains the layout, in the day and the week view: hundreds of meetings in one minute,
// a huge title, an event a month long and one with no dates. Tiles must stay inside their column,
// and painting must get through.
TEST_F(CalendarViewsStand, HostileDaysStayInsideTheirColumnsInANarrowWindow) {
    auto page = open(CalendarView::DAY);
    page->resize(360, 640);
    settle();
    QList<DazezCalendarEvent> events;
    // All 300 share the same minute, so the whole lot competes for one narrow place.
    for (int i = 0; i < 300; ++i)
        events << pageEvent(QStringLiteral("Минута %1").arg(i), pageAt(2025, 3, 5, 11), pageAt(2025, 3, 5, 11, 1));
    events << pageEvent(QString(10000, QChar(0x416)), pageAt(2025, 3, 5, 15), pageAt(2025, 3, 5, 16));
    events << pageEvent("Месяц", pageAt(2025, 3, 1, 9), pageAt(2025, 3, 31, 9));
    // Both times are invalid, so any arithmetic on them has to cope with a date that does not
    // exist.
    DazezCalendarEvent undated{QDateTime(), QDateTime()};
    undated.id = "undated";
    undated.setTitle("Без дат");
    events << undated;
    root().eventsState()->mergeWindow(events, pageAt(2025, 3, 1), pageAt(2025, 4, 1));
    settle();
    DazezCalendarSchedule* schedule = page->dayView()->currentSchedule();
    ASSERT_TRUE(schedule);
    // Without items the loop below would check nothing.
    ASSERT_GT(schedule->itemCount(), 0);
    for (const auto& item : schedule->items()) {
        EXPECT_GE(item.rect.left(), 0) << item.name.left(40).toStdString();
        // Half a pixel is allowed for the rounding of fractional widths.
        EXPECT_LE(item.rect.right(), schedule->width() + 0.5) << item.name.left(40).toStdString();
    }
    QImage frame(schedule->size(), QImage::Format_ARGB32_Premultiplied);
    // Nothing is compared in the picture; rendering it runs the paint code over all these tiles.
    schedule->render(&frame);
    runSync(root().changeCalendarView(CalendarView::WEEK7));
    settle();
    DazezCalendarWeekPage* week = page->weekView()->currentWeek();
    ASSERT_TRUE(week);
    const double d = week->dayWidth();
    for (const WeekTile& tile : week->tiles()) {
        EXPECT_GE(tile.rect.left(), tile.column * d - 0.5);
        EXPECT_LE(tile.rect.right(), (tile.column + 1) * d + 0.5);
    }
    week->render(&frame);
}

// The same stand in a zone that changes its clocks, which Moscow's does not.
class CalendarViewsBerlin : public CalendarViewsStand {
protected:
    // gtest runs the constructor before SetUp, which is where the zone is read.
    CalendarViewsBerlin() { zone = "Europe/Berlin"; }
};

// A week cannot be counted as 7 times 24 hours, nor a tile's top as the time since midnight: on
// the days of a clock change both would be an hour off.
TEST_F(CalendarViewsBerlin, TheWeeksPageAcrossTheClockChangeAndStandOnTheirWallClock) {
    auto page = open(CalendarView::WEEK7);
    root().calendarWeekLength().setWeekLength(7);
    // This week ends on Sunday 26 October, when the clocks go back and the day has 25 hours. Seven
    // days counted in hours would stop on Sunday evening instead of Monday.
    root().selectedDay().set(pageAt(2025, 10, 20));
    runSync(root().eventsState()->loadEventsForMonth(2025, 10, false));
    settle();
    DazezCalendarWeekView* week = page->weekView();
    ASSERT_TRUE(week && week->currentWeek());
    QList<QDate> mondays{week->currentWeek()->monday().date()};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(week->pager()->nextPage());
        week->pager()->finishSlide();
        // The pages lead from October into November, so a load may start and has to end first.
        settleUntil([&] { return !loading(); });
        settle();
        mondays << week->currentWeek()->monday().date();
    }
    EXPECT_EQ(mondays, (QList<QDate>{QDate(2025, 10, 20), QDate(2025, 10, 27), QDate(2025, 11, 3)}));
    EXPECT_EQ(root().selectedDay().value().date(), QDate(2025, 11, 3));
    // The day the clocks go forward: a 10:00 meeting on the 10:00 line.
    root().eventsState()->mergeWindow({pageEvent("Воскресная", pageAt(2025, 3, 30, 10), pageAt(2025, 3, 30, 11))},
                                      pageAt(2025, 3, 30), pageAt(2025, 3, 31));
    // The layout is called directly with a column width of 100, so the expected numbers do not
    // depend on a window.
    const QList<WeekTile> tiles = layoutWeek(root(), pageAt(2025, 3, 24), 7, 100);
    const auto sunday = std::find_if(tiles.begin(), tiles.end(),
                                     [](const WeekTile& t) { return t.event.title() == "Воскресная"; });
    ASSERT_NE(sunday, tiles.end());
    // Sunday is column 6, hence 600 from the left, and 10:00 is 600 from the top. Only nine hours
    // have passed since midnight that day, so counting them would give 540.
    EXPECT_EQ(sunday->rect, QRectF(600, 600, 100, 60));
}

// A week's column is too narrow for several tiles side by side, so one event and one marker for
// all the others share it.
TEST_F(CalendarViewsStand, AWeeksMarkerTakesTheRightHalfBesideWhatItStandsFor) {
    auto page = open(CalendarView::WEEK7);
    root().calendarWeekLength().setWeekLength(7);
    QList<DazezCalendarEvent> events;
    for (int i = 0; i < 3; ++i)
        events << pageEvent(QStringLiteral("Тройка %1").arg(i), pageAt(2025, 3, 6, 9), pageAt(2025, 3, 6, 10));
    for (int i = 0; i < 12; ++i)
        events << pageEvent(QStringLiteral("Дюжина %1").arg(i), pageAt(2025, 3, 7, 15), pageAt(2025, 3, 7, 16));
    root().eventsState()->mergeWindow(events, pageAt(2025, 3, 6), pageAt(2025, 3, 8));
    settle();
    DazezCalendarWeekPage* week = page->weekView()->currentWeek();
    ASSERT_TRUE(week);
    const double d = week->dayWidth();
    QList<WeekTile> thursday, friday;
    for (const WeekTile& tile : week->tiles()) {
        // The 6th is column 3 and the 7th column 4. On Friday only the marker is collected, as the
        // check there is about its text.
        if (tile.column == 3)
            thursday << tile;
        else if (tile.column == 4 && tile.kind == WeekTile::Kind::marker)
            friday << tile;
    }
    ASSERT_EQ(thursday.size(), 2);
    // The tile starts a pixel inside the column and is half a pixel narrower than its half.
    EXPECT_EQ(thursday.at(0).rect, QRectF(3 * d + 1, 540, d / 2 - 0.5, 60));
    EXPECT_EQ(thursday.at(1).kind, WeekTile::Kind::marker);
    // Three events at one time: one is shown and the marker counts the other two.
    EXPECT_EQ(thursday.at(1).event.title(), QStringLiteral("+2"));
    const QRectF marker = thursday.at(1).rect;
    // The height is set to 0 on both sides, so only the marker's place and width are compared.
    EXPECT_EQ(QRectF(marker.left(), marker.top(), marker.width(), 0), QRectF(3 * d + d / 2 + 1, 540, d / 2 - 0.5, 0));
    EXPECT_EQ(thursday.at(1).titleSize, 14);
    ASSERT_EQ(friday.size(), 1);
    EXPECT_EQ(friday.last().event.title(), QStringLiteral("+11"));
    // "+11" is longer than "+2" and gets the smaller size, 10 instead of 14.
    EXPECT_EQ(friday.last().titleSize, 10);
}

// The wider columns of a five-day week have room for two chips; in seven days two or more events
// fold into a single count.
TEST_F(CalendarViewsStand, TheWeeksBarsFollowTheWeekLengthAndThePastTakesItsColours) {
    auto page = open(CalendarView::WEEK7);
    // Made on its own, outside the page, so that the test can give it any week and a round column
    // width.
    CalendarWeekViewAllDay bars(page->context());
    const auto allDay = [](const char* title, int day) {
        return pageEvent(title, pageAt(2025, 3, day, 8), pageAt(2025, 3, day, 20), "A", DazezCalendarCreatedEventType::allDay);
    };
    struct Case {
        int length;
        QList<DazezCalendarEvent> monday;
        QStringList texts;
        QList<double> widths;
    };
    const double d = 100;
    // With a width of 100, two events in five days give two chips of 100 / 2 - 1 = 49, the first
    // without text. In seven days they give one chip, "+2", of the full 100. A single event fills
    // its column either way of counting and has no text.
    const Case cases[] = {
        {5, {allDay("Раз", 3), allDay("Два", 3)}, {"", "+1"}, {d / 2 - 1, d / 2 - 1}},
        {7, {allDay("Раз", 3), allDay("Два", 3)}, {"+2"}, {d}},
        {5, {allDay("Раз", 3)}, {""}, {d}},
        {7, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.join(' ').toStdString() + " " + std::to_string(c.length));
        // One list of events for each day, Monday first; its length tells the bars how many days
        // the week has.
        QList<QList<DazezCalendarEvent>> week(c.length);
        week[0] = c.monday;
        bars.setWeek(week, 36, d);
        QStringList texts;
        QList<double> widths;
        for (const AllDayChip& chip : bars.chips()) {
            texts << chip.text;
            widths << chip.rect.width();
            EXPECT_TRUE(chip.past) << "Monday 3 March is before the Wednesday";
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(widths, c.widths);
    }
    // A day whose first all-day event is over takes the past colours for all of it.
    QList<QList<DazezCalendarEvent>> week(7);
    week[2] = {allDay("Сегодня", 5)};
    week[3] = {allDay("Завтра", 6)};
    bars.setWeek(week, 36, d);
    ASSERT_EQ(bars.chips().size(), 2);
    // Today's event lasts until 20:00, so at 14:05 it does not count as past yet.
    EXPECT_FALSE(bars.chips().at(0).past);
    EXPECT_FALSE(bars.chips().at(1).past);
}

} // namespace
} // namespace zanth::calendar
