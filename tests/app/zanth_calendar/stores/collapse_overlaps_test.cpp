// The day and week views' lists: overlap groups cut to their shown members and a "+N" placeholder
// with the ids of the whole group, events running past midnight carried into the next day.
#include "app/zanth_common/utils/frozen_time.h"
#include "zanth_calendar/utils/collapse_overlaps.h"

#include <gtest/gtest.h>

namespace zanth::calendar {
namespace {

// Feeds meetings keyed by day to collapseOverlaps and compares the outcome as short text lines,
// which keep the times, the conflict mark and the ids but not the dates. The second argument picks
// the view: true is the day view, where a group shows two members before its placeholder, and
// false is the week view, where it shows one. The call also sorts the lists it is given, so a test
// that collapses the same map twice starts the second time from changed input.
class CollapseOverlaps : public testing_support::FrozenTimeTest {
protected:
    // The end is a full QDateTime so that an event can run past midnight or for years; the
    // overload below covers an end on the same day. The title doubles as the id, which lets a
    // placeholder's ids read as letters.
    DazezCalendarEvent meeting(const char* title, QDate day, QTime from, QDateTime to,
                               DazezCalendarCreatedEventType type = DazezCalendarCreatedEventType::meeting) {
        DazezCalendarEvent e(QDateTime(day, from, Qt::LocalTime), to);
        e.id = QString::fromUtf8(title);
        e.setTitle(QString::fromUtf8(title));
        e.eventType = type;
        return e;
    }
    DazezCalendarEvent meeting(const char* title, QDate day, QTime from, QTime to) {
        return meeting(title, day, from, QDateTime(day, to, Qt::LocalTime));
    }
    static QString key(QDate day) { return day.toString(QStringLiteral("yyyy.MM.dd")); }

    // "title start-end" of each shown event, "+N start-end {ids}" of a placeholder.
    static QStringList shown(const QList<DazezCalendarEvent>& list) {
        QStringList out;
        for (const DazezCalendarEvent& e : list) {
            QString line = e.title() + QLatin1Char(' ') + e.start.toString(QStringLiteral("H:mm")) + QLatin1Char('-') +
                           e.end.toString(QStringLiteral("H:mm"));
            if (e.isConflicted())
                line += QStringLiteral(" !");
            // The ids are cut at the first underscore, which leaves the id given by meeting(), and
            // sorted so that the expected text does not depend on their order in the event.
            if (!e.conflictedWith().isEmpty()) {
                QStringList ids;
                for (const QString& id : e.conflictedWith())
                    ids << id.section(QLatin1Char('_'), 0, 0);
                ids.sort();
                line += QStringLiteral(" {") + ids.join(QLatin1Char(',')) + QLatin1Char('}');
            }
            out << line;
        }
        return out;
    }

    const QDate day{2024, 3, 12};
};

TEST_F(CollapseOverlaps, GroupsKeepTwoInTheDayViewAndOneInTheWeekView) {
    struct Case {
        const char* name;
        QList<DazezCalendarEvent> events;
        QStringList forDay;
        QStringList forWeek;
    };
    // In the first case B starts before A ends and C before both do, so the three form one group.
    // The day view shows A and B and counts C as +1; the week view shows A and counts +2. The
    // placeholder starts with the last member shown, at 9:30 or 9:00. A pair fits the day view
    // whole and gets no placeholder there.
    const Case cases[] = {
        {"three overlapping, one apart",
         {meeting("D", day, QTime(12, 0), QTime(13, 0)), meeting("C", day, QTime(9, 45), QTime(11, 0)),
          meeting("A", day, QTime(9, 0), QTime(10, 0)), meeting("B", day, QTime(9, 30), QTime(10, 30))},
         {"A 9:00-10:00", "B 9:30-10:30 !", "+1 9:30-10:00 ! {A,B,C}", "D 12:00-13:00"},
         {"A 9:00-10:00", "+2 9:00-9:30 ! {A,B,C}", "D 12:00-13:00"}},
        {"two overlapping",
         {meeting("A", day, QTime(9, 0), QTime(10, 0)), meeting("B", day, QTime(9, 30), QTime(10, 30))},
         {"A 9:00-10:00", "B 9:30-10:30 !"},
         {"A 9:00-10:00", "+1 9:00-9:30 ! {A,B}"}},
        {"a short group's placeholder is 15 minutes",
         {meeting("A", day, QTime(9, 0), QTime(9, 5)), meeting("B", day, QTime(9, 2), QTime(9, 4))},
         {"A 9:00-9:05", "B 9:02-9:04 !"},
         {"A 9:00-9:05", "+1 9:00-9:15 ! {A,B}"}},
        {"one that misses its predecessor joins the longer member's group",
         {meeting("A", day, QTime(9, 0), QTime(12, 0)), meeting("B", day, QTime(9, 30), QTime(10, 0)),
          meeting("C", day, QTime(10, 30), QTime(11, 0)), meeting("D", day, QTime(13, 0), QTime(14, 0))},
         {"A 9:00-12:00", "B 9:30-10:00 !", "+1 9:30-10:00 ! {A,B,C}", "D 13:00-14:00"},
         {"A 9:00-12:00", "+2 9:00-9:30 ! {A,B,C}", "D 13:00-14:00"}},
        {"all-day events and anniversaries never appear",
         {meeting("W", day, QTime(0, 0), QDateTime(day, QTime(23, 59, 59), Qt::LocalTime),
                  DazezCalendarCreatedEventType::allDay),
          meeting("Y", day, QTime(0, 0), QDateTime(day, QTime(23, 59, 59), Qt::LocalTime),
                  DazezCalendarCreatedEventType::anniversary),
          meeting("A", day, QTime(9, 0), QTime(10, 0))},
         {"A 9:00-10:00"},
         {"A 9:00-10:00"}},
    };
    for (const Case& c : cases) {
        // Each case has its own map, shared by both calls. The week lists are therefore made from
        // input the first call has already sorted.
        DayEvents byDays;
        byDays[key(day)] = c.events;
        EXPECT_EQ(shown(collapseOverlaps(byDays, true, QTimeZone()).value(key(day))), c.forDay) << c.name;
        EXPECT_EQ(shown(collapseOverlaps(byDays, false, QTimeZone()).value(key(day))), c.forWeek) << c.name;
        // Equal starts are allowed, and a list of one event has nothing to compare.
        for (qsizetype i = 1; i < byDays[key(day)].size(); ++i)
            EXPECT_LE(byDays[key(day)][i - 1].start, byDays[key(day)][i].start) << c.name << ": sorted in place";
    }
}

TEST_F(CollapseOverlaps, AMeetingOverMidnightIsCarriedIntoTheNextVisitedDayOnly) {
    const QDate next = day.addDays(1);
    const QDate third = day.addDays(2);
    DayEvents byDays;
    // Loaded out of order: the later days first.
    byDays[key(third)] = {meeting("T", third, QTime(9, 0), QTime(10, 0))};
    byDays[key(next)] = {meeting("N", next, QTime(0, 30), QTime(2, 0))};
    // L lasts 26 hours, until 1:00 on the third day, though its line reads 23:00-1:00 because
    // dates are not printed. M ends exactly at midnight, the edge at which an event must not count
    // as reaching the next day.
    byDays[key(day)] = {meeting("L", day, QTime(23, 0), QDateTime(third, QTime(1, 0), Qt::LocalTime)),
                        meeting("M", day, QTime(22, 0), QDateTime(next, QTime(0, 0), Qt::LocalTime))};
    // On the first day L is hidden behind the placeholder, yet it must still be carried on. In the
    // next day it keeps its start of 23:00 and so sorts ahead of N at 0:30.
    const DayEvents week = collapseOverlaps(byDays, false, QTimeZone());
    EXPECT_EQ(shown(week.value(key(day))), (QStringList{"M 22:00-0:00", "+1 22:00-22:30 ! {L,M}"}));
    // M ends at midnight and stays; L runs on into the next day and overlaps its meeting there.
    EXPECT_EQ(shown(week.value(key(next))), (QStringList{"L 23:00-1:00", "+1 23:00-23:30 ! {L,N}"}));
    EXPECT_EQ(shown(week.value(key(third))), (QStringList{"T 9:00-10:00"})) << "not carried over two midnights";
    // This collapses the same map again. L must be listed once, so the carry of the first call may
    // not add to that of the second.
    const DayEvents dayView = collapseOverlaps(byDays, true, QTimeZone());
    EXPECT_EQ(shown(dayView.value(key(next))), (QStringList{"L 23:00-1:00", "N 0:30-2:00 !"}));
}

TEST_F(CollapseOverlaps, ManyMeetingsAtOneMinuteAndBackwardsEventsEndOneGroup) {
    DayEvents byDays;
    QList<DazezCalendarEvent> crowd;
    // All 300 share one start and one end, so they form a single group whose order by start is all
    // ties.
    for (int i = 0; i < 300; ++i)
        crowd << meeting(QByteArray::number(i).constData(), day, QTime(10, 0), QTime(10, 1));
    // An end before the start must neither pull the event into a group nor drop it from the list.
    crowd << meeting("back", day, QTime(15, 0), QTime(14, 0));
    // Ten years long, but the map holds one day, so there is no next day to carry it into.
    crowd << meeting("long", day, QTime(16, 0), QDateTime(day.addYears(10), QTime(16, 0), Qt::LocalTime));
    byDays[key(day)] = crowd;
    const QStringList week = shown(collapseOverlaps(byDays, false, QTimeZone()).value(key(day)));
    // The four are the first of the crowd, the placeholder for the other 299, "back" and "long".
    // Stopping here on another size keeps the at() calls below within the list.
    ASSERT_EQ(week.size(), 4);
    // Just the beginning is compared, because the ids of the whole crowd follow. The meetings last
    // one minute, and the placeholder still gets 15.
    EXPECT_TRUE(week.at(1).startsWith("+299 10:00-10:15")) << week.at(1).toStdString();
    EXPECT_EQ(week.at(2), "back 15:00-14:00");
    EXPECT_EQ(week.at(3), "long 16:00-16:00");
}

} // namespace
} // namespace zanth::calendar
