/*
 * Lays a day's events out as tiles, one pixel to a minute. layoutEvents wraps the events in nodes,
 * sorts them by start, hangs each on an earlier one or makes it a root, and only then lets the
 * roots hand widths and columns down the tree. The nodes live for one pass; the tiles carry copies
 * out of it.
 */
#include "dazez_event_physical.h"

#include "zanth_calendar/stores/dazez_calendar_schedule_state_local.h"
#include "zanth_calendar/utils/calendar_days.h"

#include <algorithm>
#include <deque>

namespace zanth::calendar {

namespace {

// A time before the window counts as 0: with a window from 08:00, an event of 07:30 to 09:00 spans
// 0 to 60. The time is moved to the window's zone first, so that both are read off the same wall
// clock.
double axisMinutes(const QDateTime& windowStart, const QDateTime& at) {
    const QDateTime local = windowStart.timeSpec() == Qt::TimeZone ? at.toTimeZone(windowStart.timeZone())
                                                                   : at.toLocalTime();
    return std::max<double>(0, double(days::wallMinutes(windowStart, local)));
}

} // namespace

QString shiftTypeName(ShiftType type) {
    switch (type) {
    case ShiftType::max:
        return QStringLiteral("ShiftType.max");
    case ShiftType::zero:
        return QStringLiteral("ShiftType.zero");
    case ShiftType::fixed:
        return QStringLiteral("ShiftType.fixed");
    }
    return QString();
}

DazezEventPhysical::DazezEventPhysical(DazezCalendarScheduleStateLocal& state, DazezCalendarEvent event, double width,
                                       QDateTime windowStart)
    : width(width), m_state(&state), m_event(std::move(event)) {
    m_start = axisMinutes(windowStart, m_event.start);
    m_end = axisMinutes(windowStart, m_event.end);
}

double DazezEventPhysical::titleHeight() const {
    const double h = height();
    return h > 30 || h <= 0 ? 30 : h;
}

double DazezEventPhysical::titleTextSize() const {
    const double h = height();
    return h > 16 || h <= 0 ? 16 : h;
}

// Length of the longest unbroken chain of `kind` below this node; a child of another kind ends the
// search there. A node without such children gives 0, one whose matching child is a leaf gives 1.
int DazezEventPhysical::fetchDepth(ShiftType kind) const {
    int deepest = -1;
    for (const DazezEventPhysical* child : children) {
        if (child->shiftType == kind)
            deepest = std::max(deepest, child->fetchDepth(kind));
    }
    return deepest < 0 ? 0 : deepest + 1;
}

// A parent is placed before its children, which read its final left and width. A root 300 wide
// above a chain of two `max` nodes becomes 100 wide, and the others stand at 100 and 200. Run it
// once per pass: a second run would divide the root's width again.
void DazezEventPhysical::recalculatePosition(const DazezEventPhysical* parent) {
    if (!parent) {
        width = width / (fetchDepth(ShiftType::max) + 1);
        left = 0;
    } else if (shiftType == ShiftType::max) {
        width = parent->width - kMarkerWidth * fetchDepth(ShiftType::fixed);
        left = parent->left + parent->width;
    } else if (shiftType == ShiftType::fixed) {
        left = parent->left + parent->width;
    }
    for (DazezEventPhysical* child : children)
        child->recalculatePosition(this);
}

QList<DayTile> layoutEvents(DazezCalendarScheduleStateLocal& state, const QList<DazezCalendarEvent>& events,
                            const QDateTime& day, double pageWidth) {
    const double w = pageWidth - kDayAxisRoom;
    const QDateTime windowStart = state.dayWorkingHourFrom(day);
    std::deque<DazezEventPhysical> nodes;
    for (const DazezCalendarEvent& event : events) {
        const bool marker = !event.conflictedWith().isEmpty();
        nodes.emplace_back(state, event, marker ? DazezEventPhysical::kMarkerWidth : w, windowStart);
    }
    std::vector<DazezEventPhysical*> sorted;
    sorted.reserve(nodes.size());
    for (DazezEventPhysical& node : nodes)
        sorted.push_back(&node);
    // Stable, so events with equal starts keep their given order and the later one hangs on the
    // earlier.
    std::stable_sort(sorted.begin(), sorted.end(), [](const DazezEventPhysical* a, const DazezEventPhysical* b) {
        return a->event().start < b->event().start;
    });
    std::vector<DazezEventPhysical*> roots;
    for (qsizetype k = qsizetype(sorted.size()) - 1; k >= 0; --k) {
        DazezEventPhysical* x = sorted[size_t(k)];
        DazezEventPhysical* parent = nullptr;
        // A marker hangs on its neighbour in start order without an overlap test; the first in the
        // list stays a root.
        if (x->isMarker()) {
            if (k > 0) {
                parent = sorted[size_t(k - 1)];
                x->shiftType = ShiftType::fixed;
            }
        } else {
            // The nearest earlier event still running at x's start becomes its parent. The end is
            // exclusive: an event at 10:00 does not hang on one ending at 10:00.
            for (qsizetype j = k - 1; j >= 0; --j) {
                DazezEventPhysical* p = sorted[size_t(j)];
                if (x->startPosition() >= p->startPosition() && x->startPosition() < p->endPosition()) {
                    parent = p;
                    x->shiftType = ShiftType::max;
                    break;
                }
            }
        }
        if (parent)
            parent->children.push_back(x);
        else
            roots.push_back(x);
    }
    for (DazezEventPhysical* root : roots)
        root->recalculatePosition();
    QList<DayTile> tiles;
    tiles.reserve(qsizetype(sorted.size()));
    for (const DazezEventPhysical* node : sorted) {
        // Zero covers an event without length and one wholly before the window, whose ends are
        // both clamped to 0.
        const double h = node->height();
        tiles.append({node->event(), node->left, node->startPosition(), node->width, h == 0 ? 30 : h,
                      node->shiftType});
    }
    return tiles;
}

QList<DayTile> layoutDay(DazezCalendarScheduleStateLocal& state, const QDateTime& day, double pageWidth) {
    return layoutEvents(state, state.dayEventsAtWorkingHours(day), day, pageWidth);
}

} // namespace zanth::calendar
