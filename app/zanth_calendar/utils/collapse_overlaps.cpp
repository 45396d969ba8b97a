/*
 * Walks each day's events in start order and cuts every run of overlapping ones to the first one
 * or two plus a "+N" marker. Pass holds the state of the run being read: its size, ids and latest
 * end. An event that overlaps nothing closes the open run and is shown itself; the end of the day
 * closes the last one. The days must be visited in order, since each takes over events from the
 * one before.
 */
#include "collapse_overlaps.h"

#include "zanth_calendar/utils/calendar_days.h"

#include <QSet>

#include <algorithm>

namespace zanth::calendar {

namespace {

bool isWholeDay(const DazezCalendarEvent& e) {
    return e.eventType == DazezCalendarCreatedEventType::allDay ||
           e.eventType == DazezCalendarCreatedEventType::anniversary;
}

qint64 clampedMinutes(qint64 ms) {
    return std::clamp<qint64>(ms / 60000, 15, 30);
}

// The ids name the whole group, shown members included, while the title counts only the hidden
// ones.
DazezCalendarEvent placeholder(const QDateTime& start, const QDateTime& end, int hidden, const QStringList& ids) {
    DazezCalendarEvent marker(start, end);
    marker.setTitle(QLatin1Char('+') + QString::number(hidden));
    marker.setConflictedWith(QSet<QString>(ids.begin(), ids.end()));
    marker.setConflicted(true);
    return marker;
}

// One overlap group of a day and the output list it fills.
struct Pass {
    int limit;
    QList<DazezCalendarEvent>* out = nullptr;
    std::optional<QDateTime> dayStart = {};
    QStringList ids = {};
    QSet<QString> idSet = {};
    QDateTime groupEnd = {};
    bool hasGroupEnd = false;
    int count = 0;

    void addId(const QString& id) {
        if (!idSet.contains(id)) {
            idSet.insert(id);
            ids << id;
        }
    }
    // groupEnd may stay: it is read only while count is above 0, and the next group sets it anew.
    void clearGroup() {
        count = 0;
        ids.clear();
        idSet.clear();
    }
    // The group ends at a non-overlapping event: its placeholder reaches towards the group's end.
    void closeBeforeNext() {
        // Four members at limit 2, the last shown starting at 10:00 and the group ending at 11:30:
        // the 90 minutes are clamped to 30, which gives "+2" from 10:00 to 10:30.
        if (count > limit && !out->isEmpty()) {
            const DazezCalendarEvent& shown = out->last();
            const qint64 length = clampedMinutes(shown.start.msecsTo(groupEnd));
            const QDateTime base =
                limit == 2 && dayStart && shown.start < *dayStart ? *dayStart : shown.start;
            out->append(placeholder(shown.start, base.addSecs(length * 60), count - limit, ids));
        }
        clearGroup();
    }
    // The group is still open when the day's events end: the placeholder is as long as the last shown.
    void closeAtEndOfDay() {
        if (count > limit && !out->isEmpty()) {
            const DazezCalendarEvent& shown = out->last();
            const qint64 length = clampedMinutes(shown.start.msecsTo(shown.end));
            out->append(placeholder(shown.start, shown.start.addSecs(length * 60), count - limit, ids));
        }
        clearGroup();
    }
};

} // namespace

bool startsBefore(const DazezCalendarEvent& a, const DazezCalendarEvent& b) {
    if (a.start != b.start)
        return a.start < b.start;
    return a.end > b.end;
}

DayEvents collapseOverlaps(DayEvents& byDays, bool forDay, const QTimeZone& zone) {
    Pass pass{forDay ? 2 : 1};
    DayEvents output;
    const QList<DazezCalendarEvent>* previous = nullptr;
    for (auto day = byDays.begin(); day != byDays.end(); ++day) {
        QList<DazezCalendarEvent>& out = output[day.key()];
        pass.out = &out;
        pass.count = 0;
        pass.dayStart = days::readKey(day.key(), zone);
        QList<DazezCalendarEvent> carry;
        if (previous && pass.dayStart) {
            for (const DazezCalendarEvent& e : *previous) {
                // An event that ends exactly at 00:00 is not carried over.
                if (e.end > *pass.dayStart)
                    carry << e;
            }
        }
        QList<DazezCalendarEvent>& list = day.value();
        // Sorting before the carry is joined keeps the carried events in front of the day's own.
        std::stable_sort(list.begin(), list.end(), startsBefore);
        carry << list;
        previous = &list;
        if (carry.isEmpty())
            continue;
        const DazezCalendarEvent* prev = nullptr;
        pass.clearGroup();
        for (const DazezCalendarEvent& e : carry) {
            if (isWholeDay(e))
                continue;
            // The comparison is strict, so 10:00-11:00 and 11:00-12:00 do not overlap.
            bool overlaps = prev && prev->end > e.start && !(*prev == e);
            // A member of the group ends after this start when the group's latest end does.
            if (!overlaps && pass.count > 0)
                overlaps = pass.hasGroupEnd && pass.groupEnd > e.start;
            if (overlaps) {
                // The first member was already output as a lone event when it was read, so it
                // joins the group late and the count starts at 1. With three members at limit 2,
                // the second is output below and the third is only counted.
                if (pass.count == 0) {
                    pass.addId(prev->uniqId());
                    pass.groupEnd = prev->end;
                    pass.hasGroupEnd = true;
                    pass.count = 1;
                }
                pass.addId(e.uniqId());
                if (pass.hasGroupEnd)
                    pass.groupEnd = std::max(pass.groupEnd, e.end);
                ++pass.count;
                if (pass.count < pass.limit)
                    out.append(e);
                else if (pass.count == pass.limit)
                    out.append(forDay ? e.copyWith() : e);
            } else {
                // The marker must be added before the new event, because closeBeforeNext takes the
                // last entry of the output as the group's last shown member.
                if (pass.count > 0)
                    pass.closeBeforeNext();
                out.append(e);
            }
            prev = &e;
        }
        if (pass.count > 0)
            pass.closeAtEndOfDay();
    }
    return output;
}

} // namespace zanth::calendar
