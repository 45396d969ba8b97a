#pragma once

namespace zanth {

// The calendar's view mode: timetable, day, five-day week, seven-day week, month. It travels as
// the user setting CALENDAR/VIEWTYPE under the value's own name.
enum class CalendarView { TIMETABLE, DAY, WEEK5, WEEK7, MONTH };

} // namespace zanth
