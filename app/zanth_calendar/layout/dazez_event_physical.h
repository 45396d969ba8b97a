#pragma once

#include "zanth_common/models/calendar/dazez_calendar_event.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <vector>

namespace zanth::calendar {

class DazezCalendarScheduleStateLocal;

// How a node of the day layout stands against its parent: `max` an overlapping event right of its
// parent, `zero` a root, `fixed` a "+N" marker right of its parent at its own width.
enum class ShiftType { max, zero, fixed };
QString shiftTypeName(ShiftType type);

// One event of one layout pass of a day page: its column and the events hanging off it.
class DazezEventPhysical {
public:
    static constexpr double kMarkerWidth = 50;

    // Positions count from `windowStart`, the start of the page's own window.
    DazezEventPhysical(DazezCalendarScheduleStateLocal& state, DazezCalendarEvent event, double width,
                       QDateTime windowStart);

    DazezCalendarScheduleStateLocal& state() const { return *m_state; }
    const DazezCalendarEvent& event() const { return m_event; }
    double left = 0;
    double width = 0;
    ShiftType shiftType = ShiftType::zero;
    std::vector<DazezEventPhysical*> children;

    bool isMarker() const { return !m_event.conflictedWith().isEmpty(); }
    double startPosition() const { return m_start; }
    double endPosition() const { return m_end; }
    double height() const { return m_end - m_start; }
    double titleHeight() const;
    double titleTextSize() const;
    int fetchDepth(ShiftType kind) const;
    void recalculatePosition(const DazezEventPhysical* parent = nullptr);

private:
    DazezCalendarScheduleStateLocal* m_state;
    DazezCalendarEvent m_event;
    double m_start = 0;
    double m_end = 0;
};

// A tile of a day page: where its event stands, in pixels of the event area.
struct DayTile {
    DazezCalendarEvent event;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    ShiftType shiftType = ShiftType::zero;
};

// The event area of a day page beside its 78 pixels of hours and margin.
constexpr double kDayAxisRoom = 78;

// Lays out the page of `day`, `pageWidth` wide: its timed events side by side where they overlap,
// in start order (a later tile over an earlier one).
QList<DayTile> layoutDay(DazezCalendarScheduleStateLocal& state, const QDateTime& day, double pageWidth);
// The same over a given list of events.
QList<DayTile> layoutEvents(DazezCalendarScheduleStateLocal& state, const QList<DazezCalendarEvent>& events,
                            const QDateTime& day, double pageWidth);

} // namespace zanth::calendar
