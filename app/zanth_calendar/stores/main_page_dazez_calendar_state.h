#pragma once

#include "zanth_common/stores/base/lifecycle.h"

#include <QCoroTask>
#include <QObject>
#include <QProperty>

#include <functional>
#include <memory>

namespace zanth::calendar {

class CurrentTimeState;
class DazezCalendarEventsState;
class DazezCalendarScheduleStateLocal;
class DragCreateDazezEventState;
class SelectedDayState;

// The home page's calendar block: a four-hour window from the hour of now (or of a meeting
// running now), moved every hour, over a day of its own.
class MainPageDazezCalendarState : public QObject, public Disposable {
    Q_OBJECT
public:
    // Makes the home schedule's drag store (day mode) over its schedule.
    using MakeDrag = std::function<std::unique_ptr<DragCreateDazezEventState>(DazezCalendarScheduleStateLocal&)>;

    MainPageDazezCalendarState(DazezCalendarEventsState& eventsState, SelectedDayState& selectedDay, MakeDrag makeDrag,
                               QObject* parent = nullptr);
    ~MainPageDazezCalendarState() override;

    // Set by initialize().
    CurrentTimeState* currentTimeMinuteState() const { return m_minute.get(); }
    CurrentTimeState* currentTimeHourState() const { return m_hour.get(); }
    DazezCalendarScheduleStateLocal* calendarScheduleHomeStateLocal() const { return m_schedule.get(); }
    DragCreateDazezEventState* dragCreateEventHomeState() const { return m_drag.get(); }
    // The home schedule's first hour row: the hour of now plus one, or of the running meeting's start.
    int mainPageWorkingHourFrom() const;

    QCoro::Task<void> initialize();
    QCoro::Task<void> dispose() override;

private:
    DazezCalendarEventsState& m_events;
    SelectedDayState& m_selectedDay;
    MakeDrag m_makeDrag;
    std::unique_ptr<CurrentTimeState> m_minute;
    std::unique_ptr<CurrentTimeState> m_hour;
    std::unique_ptr<SelectedDayState> m_homeDay;
    std::unique_ptr<DazezCalendarScheduleStateLocal> m_schedule;
    std::unique_ptr<DragCreateDazezEventState> m_drag;
    QPropertyNotifier m_hourReaction;
};

} // namespace zanth::calendar
