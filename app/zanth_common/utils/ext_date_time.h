/*
 * Offers date formatting, comparison and arithmetic as free functions that leave their argument
 * unchanged and return a new value. The functions relative to the present read the clock on each
 * call, so two calls on either side of midnight can disagree. Passing local values keeps them
 * consistent, because the present is local and much of the arithmetic rebuilds its result as local
 * time.
 */
#pragma once

#include "clock.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Russian date texts and calendar arithmetic of a date-time. Every operation reads
// the value's fields in its own zone; "now" comes from zanth::clock::now().
namespace zanth::ExtDateTime {

// Fixed patterns.
QString dayKey(const QDateTime& value);
// The closing Z is literal text added without conversion, so the value has to be in UTC already.
QString formatDateTimeForICal(const QDateTime& value);
QString generalDate(const QDateTime& value);
QString ruDayMonthYearDotDelimeter(const QDateTime& value);
QString ruDayMonthYearTime(const QDateTime& value);
QString ruDayMonthNameYear(const QDateTime& value);
QString ruDayMonthNameYearTime(const QDateTime& value);
QString ruMonthDay(const QDateTime& value);
QString ruMonthDayTime(const QDateTime& value);
QString ruMonthDayABBR(const QDateTime& value);
QString ruMonthShortDayTime(const QDateTime& value);
QString ruDayMonthWeekdayName(const QDateTime& value);
QString ruWeekday(const QDateTime& value);
QString ruTimeFormat(const QDateTime& value);
QString timeWithoutZeroPrefix(const QDateTime& value);
QString ruMonthName(const QDateTime& value);
QString ruWeekdayABBR(const QDateTime& value);

// The ru_RU locale's patterns of skeletons.
QString hoursAndMinutesFormat(const QDateTime& value);
QString ruGeneralDate(const QDateTime& value);
QString ruMonthAndYear(const QDateTime& value);
QString ruMonthNameAndDay(const QDateTime& value);
QString ruAbbrMonthDay(const QDateTime& value);
QString ruMonthAndDay(const QDateTime& value);
QString ruDayMonthYearSlashDelimeter(const QDateTime& value);
QString ruMonthWeekdayDay(const QDateTime& value);
QString ruYearABBRMonthWeekdayDay(const QDateTime& value);

// Composed texts.
QString ruMonth(const QDateTime& value);
QString month6ByMonth(const QDateTime& value);
QString ruMonth6NameAndYearNum(const QDateTime& value);
// A word for the days from two before today to two after it; absent for other dates.
std::optional<QString> ruFormatPrefix(const QDateTime& value);
QString ruFormatYearMonthDay(const QDateTime& value);
QString ruFormatMonthDay(const QDateTime& value);
QString ruFormatAt(const QDateTime& value);
QString ruFormatAtWithoutYear(const QDateTime& value);
QString ruShortFormatBefore(const QDateTime& value);
QString humanize(const QDateTime& value);

// Tests.
bool isTheSameDayAs(const QDateTime& value, const QDateTime& other);
bool isToday(const QDateTime& value);
bool isYesterday(const QDateTime& value);
bool isBeforeDay(const QDateTime& value, const QDateTime& other);
bool isBeforeCurrentDay(const QDateTime& value);
bool isTodayOrLater(const QDateTime& value);
bool isCurrentYear(const QDateTime& value);
bool isWeekend(const QDateTime& value);
bool isLeapYear(const QDateTime& value);

// Calendar arithmetic; results are local values. One day is 86400 s.
QDateTime setTime(const QDateTime& value, int hour, int minute, int second = 0);
// Rounds the minute up and drops the seconds: 12:58 gives 13:00, but 12:55:30 gives 12:55:00,
// earlier than the value.
QDateTime round5Minutes(const QDateTime& value);
QDateTime round15Minutes(const QDateTime& value);
// Keeps the value's zone, and its time of day unless the clocks change in between.
QDateTime mondayDt(const QDateTime& value);
// The Monday of the week that holds the 1st, possibly in the month before: March 2024 gives 26
// February.
QDateTime firstMondayOfMonth(const QDateTime& value);
// Likewise for 1 January: 2025 gives 30 December 2024.
QDateTime firstMondayOfYear(const QDateTime& value);
QDateTime nextDay(const QDateTime& value);
QDateTime yesterday();
// A count of 0 gives the first day of the value's own month, a negative one goes back.
QDateTime nextMonthFirstDay(const QDateTime& value, int monthCount = 1);
QDateTime prevMonthFirstDay(const QDateTime& value);
QDateTime nearestMonthFirstDay(const QDateTime& value);
int daysInMonthCount(const QDateTime& value);
// Unlike its neighbours this returns a UTC value: the date is relabelled, not converted, so 5
// March 01:00 at +03:00 gives 5 March 00:00 UTC.
QDateTime getDayStartUtc(const QDateTime& value);
QDateTime normalizeToIso8061Time(const QDateTime& value);
int quarter(const QDateTime& value);
QList<int> quarterMonths(const QDateTime& value);
// Near New Year the week can belong to the adjacent year, which the number alone does not show.
int numberWeekOfYear(const QDateTime& value);

} // namespace zanth::ExtDateTime

namespace zanth::MonthDateTimeRu {

// The capitalised stand-alone name of a month number 1..12 ("Май").
QString monthName(int month);

} // namespace zanth::MonthDateTimeRu
