#pragma once

#include "zanth_calendar/ui/calendar_view_context.h"

#include <QList>
#include <QWidget>

namespace zanth {
class ZanthModals;
}

namespace zanth::calendar {

// The cards of events, one each, for a dialog that lists them.
QList<QWidget*> makeDazezEventCards(KitContext& kit, const CalendarViewHooks& hooks,
                                    const QList<DazezCalendarEvent>& events);
// The events a tapped event conflicts with, and all the all-day events of a day: their cards in
// a scrolling dialog.
void goToDazezConflictEventsPage(ZanthModals& modals, KitContext& kit, const CalendarViewHooks& hooks,
                                 const QList<DazezCalendarEvent>& events);
void goToDazezEventsAllDayPage(ZanthModals& modals, KitContext& kit, const CalendarViewHooks& hooks,
                               const QList<DazezCalendarEvent>& events);

} // namespace zanth::calendar
