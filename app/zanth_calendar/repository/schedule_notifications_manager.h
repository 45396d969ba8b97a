#pragma once

#include "zanth_common/models/calendar/dazez_calendar_event.h"

#include <QList>

namespace zanth::calendar {

// Reminders of the calendar's events: the desktop schedules none, so every call returns at once.
class ScheduleNotificationsManager {
public:
    void scheduleNotifications(const QList<DazezCalendarEvent>&) {}
    void cancelAll() {}
};

} // namespace zanth::calendar
