/*
 * Keeps the day and week pagers in step with the selected day. Page numbers count from the first
 * date of the events store's loaded window, so when a load moves that window the same day gets
 * another page and the pager has to jump again. Setting the day writes the value and then moves
 * the pagers, while a swipe writes the value alone, as its pager already stands on the new page.
 * The pagers exist only between their init call and dispose. The week row count and the day key
 * are bindings that follow the selected day.
 */
#include "calendar_view_states.h"

#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/utils/calendar_days.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"

namespace zanth::calendar {

namespace {

QDateTime firstOfMonth(const QDateTime& value, int monthsAhead) {
    // Going to day 1 before adding months avoids clamping at short months: 31 March less one month
    // gives 1 February.
    const QDate first = QDate(value.date().year(), value.date().month(), 1).addMonths(monthsAhead);
    return value.timeSpec() == Qt::TimeZone ? QDateTime(first, QTime(0, 0), value.timeZone())
                                            : QDateTime(first, QTime(0, 0), Qt::LocalTime);
}

QDateTime midnightOf(const QDateTime& value) {
    // A time spec alone does not carry a named zone, so the zone itself is passed on in that case.
    return value.timeSpec() == Qt::TimeZone ? QDateTime(value.date(), QTime(0, 0), value.timeZone())
                                            : QDateTime(value.date(), QTime(0, 0), value.timeSpec());
}

// Whole days from `from` to `to` on the calendar, less one when the time of day has not come yet.
int wholeDays(const QDateTime& from, const QDateTime& to) {
    int count = int(from.date().daysTo(to.date()));
    // Both corrections round towards zero: from the 1st 10:00 to the 3rd 09:00 is 1 day, not 2,
    // and the reverse is -1.
    if (count > 0 && to.time() < from.time())
        --count;
    else if (count < 0 && to.time() > from.time())
        ++count;
    return count;
}

} // namespace

DazezCalendarSwipeState::DazezCalendarSwipeState(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_c(std::move(collaborators)) {}

std::optional<int> DazezCalendarSwipeState::diffFirst() const {
    DazezCalendarEventsState* events = m_c.events ? m_c.events() : nullptr;
    SelectedDayState* selected = m_c.selectedDay ? m_c.selectedDay() : nullptr;
    // Without a valid first date there is nothing to count from, so callers get no page rather
    // than page 0.
    if (!events || !selected || !events->firstDateInEvents().isValid())
        return std::nullopt;
    return wholeDays(events->firstDateInEvents(), selected->value());
}

std::optional<int> DazezCalendarSwipeState::diffFirstMonday() const {
    DazezCalendarEventsState* events = m_c.events ? m_c.events() : nullptr;
    SelectedDayState* selected = m_c.selectedDay ? m_c.selectedDay() : nullptr;
    if (!events || !selected || !events->firstDateInEvents().isValid())
        return std::nullopt;
    // Counts dates only, Monday to Monday, so the result is a multiple of 7 and dividing it by 7
    // gives an exact page, also for days before the window.
    return int(days::monday(events->firstDateInEvents()).date().daysTo(days::monday(selected->value()).date()));
}

void DazezCalendarSwipeState::initDayController() {
    // Starts at page 0 while no window is loaded; a later jump puts it right.
    m_day = std::make_unique<CalendarPager>(diffFirst().value_or(0));
}

void DazezCalendarSwipeState::initWeekController() {
    m_week = std::make_unique<CalendarPager>(diffFirstMonday().value_or(0) / 7);
}

void DazezCalendarSwipeState::jumpTo() {
    // A pager that was not made yet or has no view attached is left where it is.
    if (m_day && m_day->isAttached()) {
        if (const auto page = diffFirst())
            m_day->jumpToPage(*page);
    }
    if (m_week && m_week->isAttached()) {
        if (const auto days = diffFirstMonday())
            m_week->jumpToPage(*days / 7);
    }
}

void DazezCalendarSwipeState::onSwipeDay(int page) {
    DazezCalendarEventsState* events = m_c.events ? m_c.events() : nullptr;
    SelectedDayState* selected = m_c.selectedDay ? m_c.selectedDay() : nullptr;
    if (!events || !selected || !events->firstDateInEvents().isValid())
        return;
    // The page is a day offset from the window's start, so the new day also takes over the time of
    // day of that first date.
    const QDateTime newDay = events->firstDateInEvents().addDays(page);
    // Read before the write below, since the month change is judged against the old day.
    const int month = selected->value().date().month();
    if (newDay == selected->value())
        return;
    selected->setValue(newDay);
    // The first and last page are the window's edges; with 31 days loaded these are pages 0 and
    // 30.
    if (page == 0 || page == events->daysCountInEvents() - 1)
        spawn(this, loadThenJump(newDay.date().year(), newDay.date().month(), false),
              "DazezCalendarSwipeState::onSwipeDay");
    if (selected->value().date().month() != month)
        spawn(events, events->loadEventsForSelectedMonth(), "DazezCalendarEventsState::loadEventsForSelectedMonth");
}

void DazezCalendarSwipeState::onSwipeWeek(int page) {
    DazezCalendarEventsState* events = m_c.events ? m_c.events() : nullptr;
    SelectedDayState* selected = m_c.selectedDay ? m_c.selectedDay() : nullptr;
    if (!events || !selected || !events->firstDateInEvents().isValid())
        return;
    const QDateTime day = events->firstDateInEvents().addDays(7 * page);
    const int month = selected->value().date().month();
    // Compared at midnight, so two times within the same week do not count as a move.
    if (midnightOf(days::monday(day)) == midnightOf(days::monday(selected->value())))
        return;
    selected->setValue(days::monday(day));
    // Counts full weeks only: 35 days give last page 4.
    const int lastPage = events->daysCountInEvents() / 7 - 1;
    if (page == 0 || page == lastPage) {
        // Reaches 30 days past the edge, so the month asked for normally lies beyond the week
        // shown.
        const QDateTime reach = day.addDays(page == 0 ? -30 : 30);
        spawn(this, loadThenJump(reach.date().year(), reach.date().month(), true),
              "DazezCalendarSwipeState::onSwipeWeek");
    }
    if (selected->value().date().month() != month)
        spawn(events, events->loadEventsForSelectedMonth(), "DazezCalendarEventsState::loadEventsForSelectedMonth");
}

QCoro::Task<void> DazezCalendarSwipeState::loadThenJump(int year, int month, bool week) {
    const auto guard = beginAction(m_lifetime);
    DazezCalendarEventsState* events = m_c.events ? m_c.events() : nullptr;
    if (!events)
        co_return;
    auto loading = events->loadEventsForMonth(year, month);
    co_await std::move(loading);
    // dispose may have run during the load and dropped the pagers, so nothing is touched after
    // that.
    if (!guard.alive())
        co_return;
    // The window moved, and with it the page numbers.
    if (!week && m_day) {
        if (const auto page = diffFirst())
            m_day->jumpToPage(*page);
    }
    if (week && m_week) {
        if (const auto days = diffFirstMonday())
            m_week->jumpToPage(*days / 7);
    }
}

void DazezCalendarSwipeState::dispose() {
    // Ended before the pagers go, so a load still waiting finds its guard dead when it resumes.
    m_lifetime.end();
    m_day.reset();
    m_week.reset();
}

SelectedDayState::SelectedDayState(DazezCalendarSwipeState::Collaborators pagers, QObject* parent)
    : QObject(parent), m_value(clock::now()), m_swipe(std::make_unique<DazezCalendarSwipeState>(std::move(pagers))) {
    m_key.setBinding([this] { return ExtDateTime::dayKey(m_value.value()); });
}

void SelectedDayState::set(const QDateTime& day) {
    // Written first, because jumpTo works out the pages from the selected day it gets through its
    // collaborators.
    m_value = day;
    m_swipe->jumpTo();
}

void SelectedDayState::decreaseMonth() {
    set(firstOfMonth(value(), -1));
}

void SelectedDayState::increaseMonth() {
    set(firstOfMonth(value(), 1));
}

void SelectedDayState::decreaseWeek() {
    set(days::monday(value()).addDays(-7));
}

void SelectedDayState::increaseWeek() {
    set(days::monday(value()).addDays(7));
}

QCoro::Task<void> SelectedDayState::dispose() {
    m_swipe->dispose();
    co_return;
}

void CalendarWeekLengthState::setWeekLength(int n) {
    if (n != m_weekLength.value())
        m_weekLength = n;
}

QList<QDateTime> CalendarWeekLengthState::setWeekDates(const QList<QDateTime>& dates) {
    m_dates = dates;
    return dates;
}

MonthExpandedState::MonthExpandedState(SelectedDayState& selectedDay, bool isMonthExpanded, QObject* parent)
    : QObject(parent), m_selectedDay(selectedDay), m_expanded(isMonthExpanded) {
    // Reads both the day and the expanded flag, so a change of either recomputes the rows; a
    // folded month always has one. The selected day state is held by reference and must outlive
    // this object.
    m_weeks.setBinding([this] {
        const QDateTime day = m_selectedDay.bindableValue().value();
        return m_expanded.value() ? fetchWeeksCount(day) : 1;
    });
}

bool MonthExpandedState::triggerMonthView() {
    m_expanded = !m_expanded.value();
    return m_expanded.value();
}

int MonthExpandedState::fetchWeeksCount(const QDateTime& day) {
    const QDate firstDay(day.date().year(), day.date().month(), 1);
    // The Monday on or before the 1st, where the grid's first row starts.
    const QDate first = firstDay.addDays(1 - firstDay.dayOfWeek());
    const int month = day.date().month();
    // Day 28 of the grid opens the fifth row. It falls outside the month only when a 28-day
    // February starts on a Monday, as in 2021. August 2021 starts on a Sunday: its grid opens on
    // 26 July, and day 35 is 30 August, so it needs 6 rows.
    if (first.addDays(28).month() != month)
        return 4;
    return first.addDays(35).month() == month ? 6 : 5;
}

CurrentTimeState::CurrentTimeState(std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent), m_value(clock::now()) {
    // The value is already set to the present at construction, so readers need not wait for the
    // first tick.
    m_lifetime.repeat(interval, [this] { m_value = clock::now(); });
}

QCoro::Task<void> CurrentTimeState::dispose() {
    m_lifetime.end();
    co_return;
}

} // namespace zanth::calendar
