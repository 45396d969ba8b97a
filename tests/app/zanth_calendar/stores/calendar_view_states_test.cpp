// What the calendar's screens show besides the events: the selected day and its month steps, the
// month grid's rows, the clocks, the home block's hours and the time under a dragged pointer.
#include "app/zanth_common/utils/frozen_time.h"
#include "common/manual_timers.h"
#include "common/run_sync.h"
#include "zanth_calendar/stores/calendar_view_states.h"
#include "zanth_calendar/stores/dazez_calendar_events_state.h"
#include "zanth_calendar/stores/dazez_calendar_schedule_state_local.h"
#include "zanth_calendar/stores/drag_create_dazez_event_state.h"
#include "zanth_calendar/stores/main_page_dazez_calendar_state.h"

#include <gtest/gtest.h>

namespace zanth::calendar {
namespace {

using testing_support::ManualTimers;

// Drives the calendar's view states on frozen time: date steps and grid rows, then clocks and home
// hours, then the time under a dragged pointer. One SelectedDayState is handed to the states that
// depend on it, so a set() on it shows in their next reading without telling them. Where time has
// to pass, ManualTimers is made before the states it drives and is moved by hand.
class CalendarViewStates : public testing_support::FrozenTimeTest {};

TEST_F(CalendarViewStates, MonthStepsAndTheMonthGridsRows) {
    SelectedDayState day;
    // A month step lands on the first at midnight, so 31 January gives 1 February instead of
    // running over a shorter month, and the time of day is lost.
    day.set(local(2024, 1, 31, 15, 20));
    day.increaseMonth();
    EXPECT_EQ(day.value(), local(2024, 2, 1));
    EXPECT_EQ(day.key(), "2024.02.01");
    day.set(local(2024, 1, 15, 9));
    day.decreaseMonth();
    EXPECT_EQ(day.value(), local(2023, 12, 1));
    // 13 March 2024 is a Wednesday, so this step moves five days and not seven.
    day.set(local(2024, 3, 13, 9, 30));
    day.increaseWeek();
    EXPECT_EQ(day.value(), local(2024, 3, 18, 9, 30)) << "the next Monday at the same time";

    struct Rows {
        QDate month;
        int rows;
    };
    // Rows depend on the weekday of the first as well as the length. February 2021 starts on a
    // Monday and fills 4 rows; January 2022 starts on a Saturday, so 5 leading cells and 31 days
    // make 36 cells and need 6 rows.
    for (const Rows& r : {Rows{QDate(2021, 2, 10), 4}, Rows{QDate(2022, 1, 20), 6}, Rows{QDate(2024, 4, 3), 5}})
        EXPECT_EQ(MonthExpandedState::fetchWeeksCount(QDateTime(r.month, QTime(12, 0), Qt::LocalTime)), r.rows)
            << r.month.toString(Qt::ISODate).toStdString();
    day.set(local(2021, 2, 10));
    MonthExpandedState month(day);
    EXPECT_EQ(month.monthViewWeeksCount(), 1) << "folded";
    EXPECT_TRUE(month.triggerMonthView());
    EXPECT_EQ(month.monthViewWeeksCount(), 4);
    day.set(local(2022, 1, 20));
    EXPECT_EQ(month.monthViewWeeksCount(), 6);

    CalendarWeekLengthState week;
    int notified = 0;
    // The notifier must be kept in a variable, since destroying it ends the subscription. Writing
    // the 7 already held must not notify.
    const QPropertyNotifier counting = week.bindableWeekLength().addNotifier([&] { ++notified; });
    week.setWeekLength(7);
    EXPECT_EQ(notified, 0);
    week.setWeekLength(5);
    EXPECT_EQ(notified, 1);
}

TEST_F(CalendarViewStates, ClocksTickFromTheirMakingAndTheHomeHoursFollowARunningMeeting) {
    ManualTimers timers(local(2024, 3, 12, 10, 0, 40));
    CurrentTimeState minute(std::chrono::seconds(60));
    // The period runs from the making at 10:00:40, so the clock moves at 10:01:40 and not on the
    // full minute.
    timers.advance(std::chrono::seconds(59));
    EXPECT_EQ(minute.value(), local(2024, 3, 12, 10, 0, 40));
    timers.advance(std::chrono::seconds(1));
    EXPECT_EQ(minute.value(), local(2024, 3, 12, 10, 1, 40));

    timers.setNow(local(2024, 3, 12, 14, 30));
    SelectedDayState selected;
    DazezCalendarEventsState events({nullptr, QString(), &selected});
    testing_support::runSync(events.initialize());
    MainPageDazezCalendarState home(events, selected, {});
    testing_support::runSync(home.initialize());
    EXPECT_EQ(home.mainPageWorkingHourFrom(), 15);
    EXPECT_EQ(home.calendarScheduleHomeStateLocal()->hourFrom(), 15);
    EXPECT_EQ(home.calendarScheduleHomeStateLocal()->hourTo(), 18);
    DazezCalendarEvent meeting(local(2024, 3, 12, 13), local(2024, 3, 12, 15));
    meeting.id = QStringLiteral("M");
    // At 14:30 the block starts at the next full hour, 15, but a meeting running from 13 to 15
    // pulls it back to the current hour, 14. At 15:30 that meeting is over and the rule gives 16.
    events.allEvents().insert(meeting.uniqId(), meeting);
    EXPECT_EQ(home.mainPageWorkingHourFrom(), 14);
    timers.advance(std::chrono::hours(1));
    EXPECT_EQ(home.calendarScheduleHomeStateLocal()->hourFrom(), 16) << "an hour on, the meeting has ended";
    selected.set(local(2024, 3, 20, 9));
    EXPECT_EQ(home.mainPageWorkingHourFrom(), 16) << "another day follows the clock";
    testing_support::runSync(home.dispose());
}

TEST_F(CalendarViewStates, TheTimeUnderAPointerIsRoundedUpToAQuarterInItsColumnsDay) {
    SelectedDayState selected;
    selected.set(local(2024, 3, 13, 11));
    DazezCalendarEventsState events({nullptr, QString(), &selected});
    DazezCalendarScheduleStateLocal schedule(events, 1, 23, selected);
    int weekLength = 5;
    DragCreateDazezEventState::Collaborators c;
    // The callbacks read the variables at each call, so setting weekLength to 7 further down
    // reaches a state that is already initialised.
    c.weekLength = [&] { return weekLength; };
    c.selectedDay = [&] { return selected.value(); };
    DragCreateDazezEventState drag(schedule, c);
    testing_support::runSync(drag.initialize(false));
    const QRectF box(400, 100, 660, 1440);
    // The first row begins 80 below the box's top and a pixel is a minute, so 637 means 10:37,
    // rounded up to 10:45.
    EXPECT_EQ(drag.setTimeRound15Minutes(drag.timeAt(QPointF(420, 100 + 80 + 637), box)), local(2024, 3, 13, 10, 45));
    EXPECT_EQ(drag.timeAt(QPointF(420, 180), box), local(2024, 3, 13, 0, 0)) << "the window's first row";
    // These round up to minute 60, which has to carry into the next hour.
    for (int minute : {46, 52, 59})
        EXPECT_EQ(drag.setTimeRound15Minutes(local(2024, 3, 13, 10, minute)), local(2024, 3, 13, 11, 0)) << minute;
    EXPECT_EQ(drag.setTimeRound15Minutes(local(2024, 3, 13, 10, 30)), local(2024, 3, 13, 10, 30));
    // The rounding call also stores its result: time() returns it and the event runs for an hour
    // from it.
    EXPECT_EQ(drag.time(), local(2024, 3, 13, 10, 30));
    EXPECT_EQ(drag.event().end, local(2024, 3, 13, 11, 30));
    drag.reset();
    EXPECT_EQ(drag.event().start, clock::now());

    DragCreateDazezEventState week(schedule, c);
    testing_support::runSync(week.initialize(true));
    // The selected Wednesday the 13th gives columns from Monday the 11th to Friday the 15th. An x
    // of 555 is 155 from the left and still in the first; 1100 is past the box's right edge at
    // 1060 and is held to the last.
    struct Column {
        double x;
        int day;
    };
    // Columns 120 wide after 36 of hours: the first edge at 156 from the box's left (x 400).
    for (const Column& col : {Column{500, 11}, Column{555, 11}, Column{556, 12}, Column{600, 12}, Column{1100, 15}})
        EXPECT_EQ(week.timeAt(QPointF(col.x, 180), box).date(), QDate(2024, 3, col.day)) << col.x;
    weekLength = 7;
    EXPECT_EQ(week.timeAt(QPointF(1055, 180), box).date(), QDate(2024, 3, 17)) << "the last column";
}

} // namespace
} // namespace zanth::calendar
