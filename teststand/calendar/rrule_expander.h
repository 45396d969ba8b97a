#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The stand's expansion of an iCalendar RRULE into the starts of a series' occurrences (RFC 5545,
// read as python-dateutil reads it): FREQ DAILY to YEARLY, INTERVAL, COUNT, UNTIL, BYDAY with
// ordinals, BYMONTH, BYMONTHDAY with negatives, BYSETPOS (positive, negative, several), WKST and
// exception dates. Every occurrence keeps the series' wall time in its zone, so a 10:00 Berlin
// call moves by an hour in UTC at the change to summer time. An UNTIL without "Z" is the series'
// wall time; a date alone is that whole day (to 23:59:59) in the series' zone, the inclusive bound
// RFC 5545 gives it, where dateutil would stop at its midnight: scripts/rrule-oracle.py hands
// dateutil the same instant.
namespace teststand::calendar {

enum class Frequency { Daily, Weekly, Monthly, Yearly };

struct WeekdayRule {
    int ordinal = 0; // 0: every such weekday; 1, 2, -1: the first, second, last in the month or year
    int weekday = 1; // Qt's 1 (Monday) to 7 (Sunday)
    bool operator==(const WeekdayRule&) const = default;
};

struct RRule {
    Frequency frequency = Frequency::Daily;
    int interval = 1;
    std::optional<long long> count;
    // An instant when the text ends in "Z", else the wall time in the series' zone.
    std::optional<QDateTime> until;
    std::vector<WeekdayRule> byDay;
    std::vector<int> byMonth;
    std::vector<int> byMonthDay;
    // 1 the first, -1 the last of the occurrences each period's other parts leave.
    std::vector<int> bySetPos;
    int weekStart = 1;
};

// Nothing, with the reason, for a text of an unknown part, frequency or value ("RRULE:" may lead).
std::optional<RRule> parseRRule(std::string_view text, std::string& error);

struct Expansion {
    // In UTC, ascending.
    std::vector<QDateTime> starts;
    // The rule was cut short by the limits below, not by its own end.
    bool truncated = false;
};

// The starts in [from, to) of a series whose first start is `start` (its wall time and zone
// matter), without the exception dates (which still count towards COUNT). At most maxStarts
// starts; periods are walked no further than `to`, so a COUNT of a billion costs what the window
// costs.
Expansion expand(const RRule& rule, const QDateTime& start, const QTimeZone& zone,
                 const std::vector<QDateTime>& exceptions, const QDateTime& from, const QDateTime& to,
                 std::size_t maxStarts = 5000);

} // namespace teststand::calendar
