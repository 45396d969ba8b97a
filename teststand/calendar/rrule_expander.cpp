/*
 * Turns the text of a recurrence rule into a checked RRule and walks such a rule period by period
 * (a day, week, month or year) to list the starts in a window. The days of a period are collected,
 * filtered and, if the rule asks for it, picked by position; what remains becomes UTC instants at
 * the series' wall time. The work stays on calendar dates until that last step, so clock changes
 * cannot shift a day. The expansion relies on limits set by the parser, such as an interval of at
 * least 1, without which the walk would stand still.
 */
#include "rrule_expander.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace teststand::calendar {

namespace {

// Keeps empty parts: "a,,b" gives three and an empty text gives one. An empty list such as
// "BYDAY=" therefore reaches the check of its entries and is refused. The parts are views into the
// given text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t at = text.find(separator, begin);
        parts.push_back(text.substr(begin, at == std::string_view::npos ? std::string_view::npos : at - begin));
        if (at == std::string_view::npos)
            return parts;
        begin = at + 1;
    }
}

std::optional<long long> number(std::string_view text) {
    long long value = 0;
    // std::from_chars does not accept a leading plus, which a rule may carry, as in "+1MO".
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "12x" is refused, and so is a value too large for long
    // long.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// Gives the numbers QDate::dayOfWeek() uses, so results can be compared with it directly.
// Lower-case codes are not recognised.
std::optional<int> weekday(std::string_view code) {
    static constexpr std::string_view names[] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    for (int i = 0; i < 7; ++i) {
        if (code == names[i])
            return i + 1;
    }
    return std::nullopt;
}

std::optional<QDateTime> untilOf(std::string_view text) {
    const bool utc = !text.empty() && text.back() == 'Z';
    const QString body = QString::fromLatin1(text.data(), qsizetype(text.size() - (utc ? 1 : 0)));
    QDateTime value = QDateTime::fromString(body, QStringLiteral("yyyyMMdd'T'HHmmss"));
    // Text without a time is tried as a date alone: "20240310" becomes 23:59:59 on 10 March 2024,
    // so starts on that day are still included.
    if (!value.isValid()) {
        const QDate date = QDate::fromString(body, QStringLiteral("yyyyMMdd"));
        if (!date.isValid())
            return std::nullopt;
        value = QDateTime(date, QTime(23, 59, 59));
    }
    // The parsed date and time are kept and only labelled, not converted: "20240310T100000Z" stays
    // 10:00, now in UTC. Without the "Z" the label is Qt::LocalTime, the mark by which expand()
    // knows that the series' zone has still to be put in.
    if (utc)
        return QDateTime(value.date(), value.time(), Qt::UTC);
    return QDateTime(value.date(), value.time(), Qt::LocalTime); // the zone is applied on expansion
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The days of one period of the rule, before its filters.
std::vector<QDate> periodDays(const RRule& rule, const QDate& periodStart) {
    // The days come out in ascending order, on which the positions and the early ends in expand()
    // depend. For months and years the start must be the first day of the period, as firstPeriod()
    // gives it, or earlier days would be missing.
    std::vector<QDate> days;
    switch (rule.frequency) {
    case Frequency::Daily:
        days.push_back(periodStart);
        break;
    case Frequency::Weekly:
        for (int i = 0; i < 7; ++i)
            days.push_back(periodStart.addDays(i));
        break;
    case Frequency::Monthly:
        for (QDate d = periodStart; d.month() == periodStart.month(); d = d.addDays(1))
            days.push_back(d);
        break;
    case Frequency::Yearly:
        for (QDate d = periodStart; d.year() == periodStart.year(); d = d.addDays(1))
            days.push_back(d);
        break;
    }
    return days;
}

// Whether a day is the n-th (from the end when negative) such weekday of [first, last].
bool isNthWeekday(const QDate& day, const WeekdayRule& w, const QDate& first, const QDate& last) {
    if (day.dayOfWeek() != w.weekday)
        return false;
    if (w.ordinal > 0) {
        // For the second Tuesday of September 2024, the 1st is a Sunday, so (2 - 7 + 7) % 7 = 2
        // leads to Tuesday the 3rd, and one week more to the 10th. An ordinal too high for the
        // range ends outside it and matches no day.
        const QDate firstMatch = first.addDays((w.weekday - first.dayOfWeek() + 7) % 7);
        return firstMatch.addDays(7 * (w.ordinal - 1)) == day;
    }
    // For the last Friday of September 2024, the 30th is a Monday, so (1 - 5 + 7) % 7 = 3 leads
    // back to the 27th. Ordinal -1 adds nothing, -2 goes back one more week.
    const QDate lastMatch = last.addDays(-((last.dayOfWeek() - w.weekday + 7) % 7));
    return lastMatch.addDays(7 * (w.ordinal + 1)) == day;
}

// A day must pass every kind of filter the rule has, while within one list a single match is
// enough. An empty list filters nothing.
bool passes(const RRule& rule, const QDate& day) {
    if (!rule.byMonth.empty() && !contains(rule.byMonth, day.month()))
        return false;
    if (!rule.byMonthDay.empty()) {
        // The day counted from the month's end: in a month of 31 days the 31st is -1 and the 1st
        // is -31.
        const int fromEnd = day.day() - day.daysInMonth() - 1;
        if (!contains(rule.byMonthDay, day.day()) && !contains(rule.byMonthDay, fromEnd))
            return false;
    }
    // Entries with a usable ordinal are tested apart from the plain ones; in a daily or weekly
    // rule the ordinal is dropped, so 2TU there means each Tuesday. A rule with both kinds keeps
    // only days that pass both tests.
    std::vector<WeekdayRule> plain;
    std::vector<WeekdayRule> nth;
    for (const WeekdayRule& w : rule.byDay) {
        // Ordinals mean something only in a month or a year.
        const bool ordinal = w.ordinal != 0 && (rule.frequency == Frequency::Monthly || rule.frequency == Frequency::Yearly);
        (ordinal ? nth : plain).push_back(ordinal ? w : WeekdayRule{0, w.weekday});
    }
    if (!plain.empty() && std::none_of(plain.begin(), plain.end(), [&](const WeekdayRule& w) { return w.weekday == day.dayOfWeek(); }))
        return false;
    if (!nth.empty()) {
        // In a month for a monthly rule or a yearly one with months; in the year otherwise.
        const bool inMonth = rule.frequency == Frequency::Monthly || !rule.byMonth.empty();
        // The range in which ordinals count: -1SU in a yearly rule is the last Sunday of the year,
        // but with BYMONTH=3 it is the last Sunday of March.
        const QDate first = inMonth ? QDate(day.year(), day.month(), 1) : QDate(day.year(), 1, 1);
        const QDate last = inMonth ? QDate(day.year(), day.month(), day.daysInMonth()) : QDate(day.year(), 12, 31);
        if (std::none_of(nth.begin(), nth.end(), [&](const WeekdayRule& w) { return isNthWeekday(day, w, first, last); }))
            return false;
    }
    return true;
}

// The days at the positions (from the end when negative) of a period's days, in their order.
std::vector<QDate> atPositions(const std::vector<QDate>& days, const std::vector<int>& positions) {
    // The set sorts the positions and drops repeats, so 1 and -1 in a period with one day pick
    // that day once.
    std::set<std::size_t> picked;
    const auto size = static_cast<long long>(days.size());
    for (int position : positions) {
        // With 5 days, position 1 gives index 0 and -1 gives 4; -6 gives -1 and is left out.
        const long long index = position > 0 ? position - 1 : size + position;
        if (index >= 0 && index < size)
            picked.insert(static_cast<std::size_t>(index));
    }
    std::vector<QDate> out;
    for (std::size_t index : picked)
        out.push_back(days[index]);
    return out;
}

// Goes back to the beginning of the period that holds the first start, so that intervals are
// counted in whole periods. It can lie before the series, and expand() skips those early days.
QDate firstPeriod(const RRule& rule, const QDate& start) {
    switch (rule.frequency) {
    case Frequency::Daily:
        return start;
    case Frequency::Weekly:
        // For a start on a Wednesday (3) and weeks from Sunday (7), (3 - 7 + 7) % 7 = 3 days back
        // reach the Sunday.
        return start.addDays(-((start.dayOfWeek() - rule.weekStart + 7) % 7));
    case Frequency::Monthly:
        return QDate(start.year(), start.month(), 1);
    case Frequency::Yearly:
        return QDate(start.year(), 1, 1);
    }
    return start;
}

QDate nextPeriod(const RRule& rule, const QDate& period) {
    switch (rule.frequency) {
    case Frequency::Daily:
        return period.addDays(rule.interval);
    case Frequency::Weekly:
        return period.addDays(7LL * rule.interval);
    case Frequency::Monthly:
        // The period is the first of a month, a day every month has, so the step cannot be
        // shortened to a month's end.
        return period.addMonths(rule.interval);
    case Frequency::Yearly:
        return period.addYears(rule.interval);
    }
    return period;
}

} // namespace

// Parts may come in any order. If one is repeated, a single value replaces the earlier one, while
// lists grow. The error text is written only on failure.
std::optional<RRule> parseRRule(std::string_view text, std::string& error) {
    if (text.substr(0, 6) == "RRULE:")
        text.remove_prefix(6);
    RRule rule;
    bool hasFrequency = false;
    for (std::string_view part : split(text, ';')) {
        if (part.empty())
            continue;
        const std::size_t eq = part.find('=');
        if (eq == std::string_view::npos) {
            error = "an RRULE part without a value: " + std::string(part.substr(0, 40));
            return std::nullopt;
        }
        const std::string_view key = part.substr(0, eq);
        const std::string_view value = part.substr(eq + 1);
        if (key == "FREQ") {
            static constexpr std::pair<std::string_view, Frequency> names[] = {
                {"DAILY", Frequency::Daily}, {"WEEKLY", Frequency::Weekly},
                {"MONTHLY", Frequency::Monthly}, {"YEARLY", Frequency::Yearly}};
            const auto* found = std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return n.first == value; });
            if (found == std::end(names)) {
                error = "a frequency the stand does not expand: " + std::string(value.substr(0, 20));
                return std::nullopt;
            }
            rule.frequency = found->second;
            hasFrequency = true;
        } else if (key == "INTERVAL" || key == "COUNT") {
            const auto n = number(value);
            // An interval of 0 would never leave the first period, so it starts at 1, and its
            // upper limit lets it fit an int. COUNT=0 is accepted and gives no starts.
            if (!n || *n < (key == "COUNT" ? 0 : 1) || (key == "INTERVAL" && *n > 100000)) {
                error = "a bad " + std::string(key);
                return std::nullopt;
            }
            if (key == "COUNT")
                rule.count = *n;
            else
                rule.interval = int(*n);
        } else if (key == "UNTIL") {
            rule.until = untilOf(value);
            if (!rule.until) {
                error = "an unreadable UNTIL";
                return std::nullopt;
            }
        } else if (key == "WKST") {
            const auto day = weekday(value);
            if (!day) {
                error = "an unreadable WKST";
                return std::nullopt;
            }
            rule.weekStart = *day;
        } else if (key == "BYDAY") {
            for (std::string_view entry : split(value, ',')) {
                // Checked first, because size() - 2 would wrap round to a huge number for a
                // shorter entry.
                if (entry.size() < 2) {
                    error = "an unreadable BYDAY";
                    return std::nullopt;
                }
                // The last two characters are the weekday and everything before them the ordinal:
                // "-1SU" is -1 and Sunday. A written 0 is refused, since 0 stands for "every such
                // weekday" inside WeekdayRule.
                const auto day = weekday(entry.substr(entry.size() - 2));
                const std::string_view prefix = entry.substr(0, entry.size() - 2);
                const auto ordinal = prefix.empty() ? std::optional<long long>(0) : number(prefix);
                if (!day || !ordinal || *ordinal < -53 || *ordinal > 53 || (!prefix.empty() && *ordinal == 0)) {
                    error = "an unreadable BYDAY";
                    return std::nullopt;
                }
                rule.byDay.push_back({int(*ordinal), *day});
            }
        } else if (key == "BYMONTH" || key == "BYMONTHDAY") {
            const bool months = key == "BYMONTH";
            for (std::string_view entry : split(value, ',')) {
                const auto n = number(entry);
                const bool ok = n && (months ? (*n >= 1 && *n <= 12) : (*n != 0 && *n >= -31 && *n <= 31));
                if (!ok) {
                    error = "an unreadable " + std::string(key);
                    return std::nullopt;
                }
                (months ? rule.byMonth : rule.byMonthDay).push_back(int(*n));
            }
        } else if (key == "BYSETPOS") {
            for (std::string_view entry : split(value, ',')) {
                const auto n = number(entry);
                if (!n || *n == 0 || *n < -366 || *n > 366) {
                    error = "an unreadable BYSETPOS";
                    return std::nullopt;
                }
                rule.bySetPos.push_back(int(*n));
            }
        } else {
            // An unknown part is refused, because leaving it out would give starts the rule does
            // not mean.
            error = "an RRULE part the stand does not expand: " + std::string(key.substr(0, 20));
            return std::nullopt;
        }
    }
    if (!hasFrequency) {
        error = "an RRULE without FREQ";
        return std::nullopt;
    }
    return rule;
}

Expansion expand(const RRule& given, const QDateTime& start, const QTimeZone& zone,
                 const std::vector<QDateTime>& exceptions, const QDateTime& from, const QDateTime& to,
                 std::size_t maxStarts) {
    Expansion out;
    // The first day and time are read in the series' zone: 23:30 UTC on 1 March is already 00:30
    // on 2 March in Berlin, and the days are counted from there.
    const QDateTime wallStart = start.toTimeZone(zone);
    const QDate firstDay = wallStart.date();
    const QTime wallTime = wallStart.time();
    RRule rule = given;
    // What a rule leaves open follows the first start, as dateutil fills it in.
    if (rule.byDay.empty() && rule.byMonthDay.empty()) {
        // A yearly rule from 10 May becomes 10 May of each year; with BYMONTH=3 alone it becomes
        // 10 March.
        if (rule.frequency == Frequency::Yearly) {
            if (rule.byMonth.empty())
                rule.byMonth.push_back(firstDay.month());
            rule.byMonthDay.push_back(firstDay.day());
        } else if (rule.frequency == Frequency::Monthly) {
            // A series from the 31st skips months without that day instead of moving to their last
            // one.
            rule.byMonthDay.push_back(firstDay.day());
        } else if (rule.frequency == Frequency::Weekly) {
            rule.byDay.push_back({0, firstDay.dayOfWeek()});
        }
    }
    std::optional<QDateTime> until = rule.until;
    // Only the wall time is given the series' zone here; an UNTIL in UTC is already an instant.
    if (until && until->timeSpec() == Qt::LocalTime)
        until = QDateTime(until->date(), until->time(), zone);
    // Compared as instants, so an exception matches whichever zone it is written in.
    std::set<qint64> excluded;
    for (const QDateTime& e : exceptions)
        excluded.insert(e.toMSecsSinceEpoch());
    long long counted = 0;
    // The window's end as a date in the series' zone, with a day to spare; the exact end is tested
    // on the instant further down.
    const QDate lastDay = to.toTimeZone(zone).date().addDays(1);
    // A period that can hold no day at all (30 February) must not spin for ever: periods are
    // walked only up to the window's end and the last year a date has.
    constexpr int kMaxPeriods = 200000;
    int periods = 0;
    for (QDate period = firstPeriod(rule, firstDay); period.isValid() && period <= lastDay;
         period = nextPeriod(rule, period)) {
        if (++periods > kMaxPeriods) {
            out.truncated = true;
            break;
        }
        std::vector<QDate> chosen;
        for (const QDate& day : periodDays(rule, period)) {
            if (passes(rule, day))
                chosen.push_back(day);
        }
        // The positions count in the whole period, the days before the first start included, as
        // dateutil counts them.
        if (!rule.bySetPos.empty())
            chosen = atPositions(chosen, rule.bySetPos);
        for (const QDate& day : chosen) {
            if (day < firstDay)
                continue;
            // The wall time is put on the day before the conversion: 10:00 in Berlin is 09:00 UTC
            // on 30 March 2024 and 08:00 UTC the day after.
            const QDateTime occurrence = QDateTime(day, wallTime, zone).toUTC();
            if (occurrence < start)
                continue;
            // Occurrences come in ascending order, so the first one past a limit ends the whole
            // expansion. One exactly at UNTIL is still included.
            if (until && occurrence > *until)
                return out;
            if (rule.count && counted >= *rule.count)
                return out;
            // Counted before the window and the exceptions are looked at, since skipped
            // occurrences use up COUNT too: a daily COUNT=3 with the second day excluded gives two
            // starts.
            ++counted;
            if (occurrence >= to)
                return out;
            if (occurrence < from || excluded.count(occurrence.toMSecsSinceEpoch()))
                continue;
            // Reached only when one more start is due, so a result of exactly maxStarts is not
            // marked as truncated if nothing follows in the window.
            if (out.starts.size() >= maxStarts) {
                out.truncated = true;
                return out;
            }
            out.starts.push_back(occurrence);
        }
    }
    return out;
}

} // namespace teststand::calendar
