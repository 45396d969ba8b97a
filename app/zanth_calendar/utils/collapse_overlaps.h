#pragma once

#include "zanth_common/models/calendar/dazez_calendar_event.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QTimeZone>

namespace zanth::calendar {

using DayEvents = QMap<QString, QList<DazezCalendarEvent>>;

// The lists a day view (forDay: at most 2 members of an overlap group shown) or a week view (1)
// draws, by day key: every key of `byDays`, visited in date order, each run of overlapping timed
// events cut to its shown members and a "+N" placeholder carrying the ids of the whole group; an
// event running past midnight is carried into the next visited day. All-day events and
// anniversaries appear nowhere. Sorts the lists of `byDays` in place (by start, the longer first).
DayEvents collapseOverlaps(DayEvents& byDays, bool forDay, const QTimeZone& zone);

// The order the day lists keep: by start, the longer event first among equal starts.
bool startsBefore(const DazezCalendarEvent& a, const DazezCalendarEvent& b);

} // namespace zanth::calendar
