// The day page's layout: overlapping events side by side in the page's width, "+N" markers beside
// their neighbour, the current time on the axis and the events a page takes.
#include "app/zanth_common/utils/frozen_time.h"
#include "common/manual_timers.h"
#include "common/run_sync.h"
#include "zanth_calendar/layout/dazez_event_physical.h"
#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_schedule_state_local.h"

#include <gtest/gtest.h>

namespace zanth::calendar {
namespace {

class DayLayout : public testing_support::FrozenTimeTest {
protected:
    DazezCalendarEvent at(const char* title, int h1, int m1, int h2, int m2) {
        DazezCalendarEvent e(local(2024, 3, 12, h1, m1), local(2024, 3, 12, h2, m2));
        e.id = QString::fromUtf8(title);
        e.setTitle(e.id);
        return e;
    }
    // "title left/width" in thirds or halves of W, markers in pixels.
    static QStringList placed(const QList<DayTile>& tiles, double w, int parts) {
        QStringList out;
        for (const DayTile& t : tiles)
            out << t.event.title() + QLatin1Char(' ') + QString::number(t.left * parts / w) + QLatin1Char('/') +
                       QString::number(t.width * parts / w);
        return out;
    }

    SelectedDayState selected;
    DazezCalendarEventsState events{{nullptr, QString(), &selected}};
    DazezCalendarScheduleStateLocal schedule{events, 1, 23, selected};
    const QDateTime day = local(2024, 3, 12);
    static constexpr double kPage = 678;
    static constexpr double kW = kPage - 78;
};

TEST_F(DayLayout, OverlappingEventsShareTheRootsColumn) {
    selected.set(local(2024, 3, 12, 9));
    struct Case {
        const char* name;
        QList<DazezCalendarEvent> events;
        int parts;
        QStringList tiles;
    };
    const Case cases[] = {
        {"a chain of three", {at("a", 9, 0, 10, 0), at("b", 9, 15, 10, 0), at("c", 9, 30, 10, 0)}, 3,
         {"a 0/1", "b 1/1", "c 2/1"}},
        {"two children of one", {at("A", 9, 0, 12, 0), at("B", 9, 30, 10, 0), at("C", 10, 30, 11, 0)}, 2,
         {"A 0/1", "B 1/1", "C 1/1"}},
        {"a grandchild makes three columns",
         {at("A", 9, 0, 12, 0), at("B", 9, 30, 10, 0), at("C", 10, 30, 11, 30), at("D", 11, 0, 11, 15)}, 3,
         {"A 0/1", "B 1/1", "C 1/1", "D 2/1"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(placed(layoutEvents(schedule, c.events, day, kPage), kW, c.parts), c.tiles) << c.name;

    // A marker first of the day is a root at its own width; a later one stands right of its neighbour.
    DazezCalendarEvent marker = at("+1", 8, 0, 8, 30);
    marker.setConflictedWith({QStringLiteral("x")});
    DazezCalendarEvent late = at("+2", 13, 0, 13, 30);
    late.setConflictedWith({QStringLiteral("y")});
    const QList<DayTile> tiles = layoutEvents(schedule, {marker, at("E", 11, 0, 12, 0), late}, day, kPage);
    ASSERT_EQ(tiles.size(), 3);
    EXPECT_EQ(tiles[0].width, 50);
    EXPECT_EQ(tiles[0].left, 0);
    EXPECT_EQ(tiles[2].shiftType, ShiftType::fixed);
    EXPECT_EQ(tiles[2].width, 50);

    // A moment has a tile of 30; the axis counts a minute a pixel from the window's start.
    const QList<DayTile> moment = layoutEvents(schedule, {at("m", 10, 0, 10, 0)}, day, kPage);
    EXPECT_EQ(moment.first().top, 600);
    EXPECT_EQ(moment.first().height, 30);
    EXPECT_TRUE(layoutEvents(schedule, {}, day, kPage).isEmpty());
}

TEST_F(DayLayout, TheCurrentTimeLiesOnTheAxisOnlyInsideTheWindow) {
    struct Case {
        int from, to;
        QTime now;
        std::optional<double> shift;
    };
    for (const Case& c : {Case{1, 23, QTime(0, 0, 30), 0.0}, Case{1, 23, QTime(13, 45), 825.0},
                          Case{9, 12, QTime(7, 59), std::nullopt}, Case{9, 12, QTime(12, 59, 30), 299.0},
                          Case{9, 12, QTime(13, 0), std::nullopt}}) {
        testing_support::ManualTimers timers(QDateTime(QDate(2024, 3, 12), c.now, Qt::LocalTime));
        DazezCalendarScheduleStateLocal window(events, c.from, c.to, selected);
        testing_support::runSync(window.initialize());
        EXPECT_EQ(window.currentTimeShift(), c.shift) << c.from << ".." << c.to << " " << c.now.toString().toStdString();
        EXPECT_EQ(window.isWorkingHours(), c.shift.has_value());
    }
}

TEST_F(DayLayout, APageTakesItsOwnDaysEventsAndThoseRunningInFromTheDayBefore) {
    selected.set(local(2024, 3, 12, 9));
    DazezCalendarEvent night(local(2024, 3, 12, 22), local(2024, 3, 13, 1));
    night.id = QStringLiteral("night");
    DazezCalendarEvent next(local(2024, 3, 13, 9), local(2024, 3, 13, 10));
    next.id = QStringLiteral("next");
    DazezCalendarEvent allDay(local(2024, 3, 13), local(2024, 3, 13, 23, 59, 59));
    allDay.id = QStringLiteral("allDay");
    allDay.eventType = DazezCalendarCreatedEventType::allDay;
    events.collapsedEventsByDaysForDay().set(QStringLiteral("2024.03.12"), {night});
    events.collapsedEventsByDaysForDay().set(QStringLiteral("2024.03.13"), {next});
    events.eventsByDays().set(QStringLiteral("2024.03.13"), {next, allDay});
    // The neighbouring page shows its own day while the 12th stays selected.
    const QList<DazezCalendarEvent> taken = schedule.dayEventsAtWorkingHours(local(2024, 3, 13));
    ASSERT_EQ(taken.size(), 2);
    EXPECT_EQ(taken.at(0).id, "next");
    EXPECT_EQ(taken.at(1).id, "night");
    const QList<DayTile> tiles = layoutDay(schedule, local(2024, 3, 13), kPage);
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles.at(0).event.id, "night");
    EXPECT_EQ(tiles.at(0).top, 0);
    EXPECT_EQ(tiles.at(0).height, 60);
    // An all-day event stored 00:00:00 to 23:59:59 is listed in its day's band.
    EXPECT_EQ(schedule.wholeDayEventsAtWorkingHours(local(2024, 3, 13)).size(), 1);
}

} // namespace
} // namespace zanth::calendar
