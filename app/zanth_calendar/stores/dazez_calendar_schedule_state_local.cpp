/*
 * Works out what a timetable shows of a day between two hours: the timed events in the window, the
 * all-day ones covering the day, and the place of the current time. Timed events come from the
 * store's collapsed day lists, all-day ones from its full day index. Hours and lists are read
 * through properties, so a binding that calls these methods follows their changes. Until
 * initialize() creates the minute clock, the current time is read from clock::now().
 */
#include "dazez_calendar_schedule_state_local.h"

#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/utils/calendar_days.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/clock.h"

#include <QSet>

namespace zanth::calendar {

namespace {

bool isWholeDay(const DazezCalendarEvent& e) {
    return e.eventType == DazezCalendarCreatedEventType::allDay ||
           e.eventType == DazezCalendarCreatedEventType::anniversary;
}

// Accepts hours outside 0 to 23, down to -24, and moves the date to match: 24 becomes 0:00 of the
// next day, and -1, which an hourFrom of 0 leads to, 23:00 of the day before.
QDateTime onDayAt(const QDateTime& day, int hour, int minute, int second = 0) {
    QDate date = day.date();
    if (hour >= 24) {
        date = date.addDays(hour / 24);
        hour %= 24;
    }
    if (hour < 0) {
        date = date.addDays(-1);
        hour += 24;
    }
    const QTime time(hour, minute, second);
    return day.timeSpec() == Qt::TimeZone ? QDateTime(date, time, day.timeZone())
                                          : QDateTime(date, time, Qt::LocalTime);
}

bool sameDay(const QDateTime& a, const QDateTime& b) {
    return a.toLocalTime().date() == b.toLocalTime().date();
}

// How many days back an all-day event covering a day may have started.
constexpr int kLongestWholeDayLookBack = 31;

} // namespace

DazezCalendarScheduleStateLocal::DazezCalendarScheduleStateLocal(DazezCalendarEventsState& eventsState, int hourFrom,
                                                                 int hourTo, SelectedDayState& selectedDay,
                                                                 QObject* parent)
    : QObject(parent), m_events(eventsState), m_selectedDay(selectedDay), m_hourFrom(hourFrom), m_hourTo(hourTo) {}

DazezCalendarScheduleStateLocal::~DazezCalendarScheduleStateLocal() = default;

QCoro::Task<void> DazezCalendarScheduleStateLocal::initialize() {
    // A repeated call keeps the running clock, so pointers handed out by currentTimeMinuteState()
    // stay valid.
    if (!m_minute)
        m_minute = std::make_unique<CurrentTimeState>(std::chrono::seconds(60));
    co_return;
}

void DazezCalendarScheduleStateLocal::setWorkingHours(int from, int to) {
    // Both hours change in one batch, so that observers do not meet the new start with the old
    // end.
    PropertyBatch batch;
    m_hourFrom = from;
    m_hourTo = to;
}

// The axis begins an hour early: hours 9 to 18 give a window from 8:00 to 18:59.
QDateTime DazezCalendarScheduleStateLocal::dayWorkingHourFrom(const QDateTime& day) const {
    return onDayAt(day, hourFrom() - 1, 0);
}

QDateTime DazezCalendarScheduleStateLocal::dayWorkingHourTo(const QDateTime& day) const {
    return onDayAt(day, hourTo(), 59);
}

QDateTime DazezCalendarScheduleStateLocal::selectedDayWorkingHourFrom() const {
    return dayWorkingHourFrom(m_selectedDay.value());
}

QDateTime DazezCalendarScheduleStateLocal::selectedDayWorkingHourTo() const {
    return dayWorkingHourTo(m_selectedDay.value());
}

QList<DazezCalendarEvent> DazezCalendarScheduleStateLocal::dayEventsAtWorkingHours(const QDateTime& day) {
    const QDateTime from = dayWorkingHourFrom(day);
    const QDateTime to = dayWorkingHourTo(day);
    const QTimeZone zone = day.timeSpec() == Qt::TimeZone ? day.timeZone() : QTimeZone();
    KeyedLists<Event>& collapsed = m_events.collapsedEventsByDaysForDay();
    QList<Event> taken;
    for (const Event& e : collapsed.bindable(days::keyOf(day, zone)).value()) {
        if (sameDay(e.start, e.end)) {
            // The event ends inside the window, starts inside it, or spans it. With a window from
            // 8:00, one from 7:30 to 8:30 is taken by its end, while 7:00 to 8:00 only touches the
            // edge and is left out.
            const bool overlaps = (from < e.end && e.end < to) || (from < e.start && e.start < to) ||
                                  (e.start < from && e.end > to);
            if (overlaps && !isWholeDay(e))
                taken << e;
        } else if (e.start < to) {
            // An event running on into another day needs no test of its end.
            taken << e;
        }
    }
    // The calendar day before, at the same wall clock: 24 hours miss it across a clock change.
    for (const Event& e : collapsed.bindable(days::keyOf(day.addDays(-1), zone)).value()) {
        // For a window from 8:00, an event from 23:00 to 9:00 comes in from the day before; one
        // ending at 8:00 does not.
        if (e.end > from && e.start < from)
            taken << e;
    }
    QList<Event> unique;
    for (const Event& e : taken) {
        if (!unique.contains(e))
            unique << e;
    }
    return unique;
}

QList<DazezCalendarEvent> DazezCalendarScheduleStateLocal::eventsAtWorkingHours() {
    return dayEventsAtWorkingHours(m_selectedDay.bindableValue().value());
}

bool DazezCalendarScheduleStateLocal::hasEventsAtWorkingHours() {
    return !eventsAtWorkingHours().isEmpty();
}

QList<DazezCalendarEvent> DazezCalendarScheduleStateLocal::wholeDayEventsAtWorkingHours(const QDateTime& day) {
    const QTimeZone zone = day.timeSpec() == Qt::TimeZone ? day.timeZone() : QTimeZone::systemTimeZone();
    const QDate date = day.toTimeZone(zone).date();
    QList<Event> kept;
    // An all-day event is indexed under the day it starts and covers each day up to its end: stored
    // at 23:59:59 of its last day, or, as calendar servers send it, at the next midnight. A longer
    // one started on an earlier day of the loaded window.
    for (int back = kLongestWholeDayLookBack; back >= 0; --back) {
        for (const Event& e : m_events.eventsByDays().bindable(days::keyOf(day.addDays(-back), zone)).value()) {
            if (!isWholeDay(e) || !e.start.isValid() || !e.end.isValid())
                continue;
            const QDateTime start = e.start.toTimeZone(zone);
            const QDateTime end = e.end.toTimeZone(zone);
            QDate last = end.date();
            // Monday 0:00 to Wednesday 0:00 covers Monday and Tuesday. The second test spares an
            // event of no length at midnight, which keeps its own day.
            if (end.time() == QTime(0, 0) && end > start)
                last = last.addDays(-1);
            // The maximum lets an event whose end lies before its start still count for its start
            // day.
            if (start.date() <= date && date <= std::max(last, start.date()) && !kept.contains(e))
                kept << e;
        }
    }
    return kept;
}

QList<DazezCalendarEvent> DazezCalendarScheduleStateLocal::eventsForWholeDay() {
    return wholeDayEventsAtWorkingHours(m_selectedDay.bindableValue().value());
}

std::optional<double> DazezCalendarScheduleStateLocal::currentTimeShift() const {
    const QDateTime now = m_minute ? m_minute->value() : clock::now();
    const QDateTime local = now.toLocalTime();
    const QDateTime start = onDayAt(local, hourFrom() - 1, 0);
    // Reaches to the last second, so with hourTo 18 the time 18:59:30 is still inside.
    const QDateTime end = onDayAt(local, hourTo(), 59, 59);
    if (local < start || local > end)
        return std::nullopt;
    // With hourFrom 9 the axis starts at 8:00, so 10:30 gives 150.
    return double(days::wallMinutes(start, local));
}

} // namespace zanth::calendar
