#pragma once

#include "zanth_common/models/calendar/dazez_calendar_event.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QProperty>

#include <memory>
#include <optional>

namespace zanth::calendar {

class CurrentTimeState;
class DazezCalendarEventsState;
class SelectedDayState;

// A timetable's hour window: the day's axis runs from (hourFrom - 1):00 to hourTo:59, one pixel a
// minute. Picks the timed events of a day inside it, the all-day ones that touch it, and where
// the current time lies on it.
class DazezCalendarScheduleStateLocal : public QObject {
    Q_OBJECT
public:
    using Event = DazezCalendarEvent;

    DazezCalendarScheduleStateLocal(DazezCalendarEventsState& eventsState, int hourFrom, int hourTo,
                                    SelectedDayState& selectedDay, QObject* parent = nullptr);
    ~DazezCalendarScheduleStateLocal() override;

    DazezCalendarEventsState& eventsState() { return m_events; }
    SelectedDayState& selectedDay() { return m_selectedDay; }
    int hourFrom() const { return m_hourFrom.value(); }
    QBindable<int> bindableHourFrom() { return &m_hourFrom; }
    int hourTo() const { return m_hourTo.value(); }
    QBindable<int> bindableHourTo() { return &m_hourTo; }
    // The minute clock; none before initialize().
    CurrentTimeState* currentTimeMinuteState() const { return m_minute.get(); }

    QCoro::Task<void> initialize();
    void setWorkingHours(int from, int to);

    QDateTime dayWorkingHourFrom(const QDateTime& day) const;
    QDateTime dayWorkingHourTo(const QDateTime& day) const;
    QDateTime selectedDayWorkingHourFrom() const;
    QDateTime selectedDayWorkingHourTo() const;

    // The timed events the page of `day` lays out: its own list's and those running in from the
    // day before, once each.
    QList<Event> dayEventsAtWorkingHours(const QDateTime& day);
    QList<Event> eventsAtWorkingHours();
    bool hasEventsAtWorkingHours();
    // The all-day events and anniversaries covering `day`: those of that day and those started on
    // an earlier day that reach into it.
    QList<Event> wholeDayEventsAtWorkingHours(const QDateTime& day);
    QList<Event> eventsForWholeDay();
    // Minutes from the window's start to now; none outside the window.
    std::optional<double> currentTimeShift() const;
    bool isWorkingHours() const { return currentTimeShift().has_value(); }

private:
    DazezCalendarEventsState& m_events;
    SelectedDayState& m_selectedDay;
    std::unique_ptr<CurrentTimeState> m_minute;
    QProperty<int> m_hourFrom;
    QProperty<int> m_hourTo;
};

} // namespace zanth::calendar
