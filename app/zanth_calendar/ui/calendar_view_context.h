#pragma once

#include "zanth_common/models/calendar/dazez_calendar_event.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::calendar {

class DazezCalendarState;

// What the calendar's views leave to their route: the pages and dialogs of other screens, each
// absent while nothing answers it.
struct CalendarViewHooks {
    // An event's detail page: the event and the minutes from its start to its end.
    std::function<void(const DazezCalendarEvent& event, qint64 durationMinutes)> openEventDetail;
    // The quick actions of an event on a long press.
    std::function<void(const DazezCalendarEvent& event)> showEventInfo;
    // What the production calendar says of a day, on a long press of its cell.
    std::function<void(const QDateTime& day)> showDayInfo;
    // A list of events in a dialog: those a "+N" marker stands for, or a day's all-day ones.
    std::function<void(const QList<DazezCalendarEvent>& events)> showEvents;
    // The form of a new meeting, started at a time of the timetable.
    std::function<void(const DazezCalendarEvent& event)> openEventForm;
    // A sheet over the page, and its closing.
    std::function<void(QWidget* sheet)> showSheet;
    std::function<void(QWidget* sheet)> closeSheet;
    // The form for a new meeting and the legend page.
    std::function<void()> createEvent;
    std::function<void()> openLegend;
    // The page of the day's unanswered invitations.
    std::function<void(const QDateTime& day)> openUnacceptedEvents;
    // Whether a user is the one signed in.
    std::function<bool(const ZanthUser& user)> isCurrentUser;
};

// The stores and hooks every view of the calendar reads: the root store owns the selected day
// and the events.
struct CalendarViewContext {
    KitContext& kit;
    DazezCalendarState& root;
    CalendarViewHooks hooks;
};

} // namespace zanth::calendar
