#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zanth {

// `never` is no repetition at all: it has no RRULE text of its own.
enum class ICalRecurrenceFrequency { daily, weekly, monthly, yearly, never };

// The repetition of a calendar entry as an iCalendar RRULE value. It only describes the series:
// the calendar service sends every occurrence as an event of its own, so nothing computes dates
// from it here.
class ICalRecurrenceRule {
public:
    ICalRecurrenceFrequency frequency = ICalRecurrenceFrequency::never;
    std::optional<QDateTime> untilDate;
    std::optional<qint64> count;
    std::optional<qint64> interval;
    QStringList wkst;
    // "MO", "1FR", "-1SU", ...
    QStringList byDay;
    QList<int> byMonth;
    // Negative days count from the end of the month.
    QList<int> byMonthDay;

    // Parts it does not know (BYSETPOS, BYHOUR, ...) and other frequencies are dropped. Throws
    // json::ReadError for a known part without "=" and for a month or month day that is no whole
    // number.
    static ICalRecurrenceRule fromJson(const QString& text);
    // The RRULE text, without the "RRULE:" prefix; empty for `never`.
    QString toJson() const;
    // The rule in Russian words: "Каждую неделю в понедельник, среду и пятницу".
    QString humanFullFormat() const;

    bool operator==(const ICalRecurrenceRule&) const = default;
};

// The interval and count texts, also used by the event dates of content items.
QString pluralICalRepeatFormatting(qint64 count);
QString pluralICalEveryDayFormatting(qint64 n);
QString pluralICalEveryWeekFormatting(qint64 n);
QString pluralICalEveryMonthlyFormatting(qint64 n);
QString pluralICalEveryYearlyFormatting(qint64 n);
// "a", "a и b", "a, b и c"; an empty entry is skipped but keeps its place.
QString listDaysOrMonth2String(const QStringList& list);
// -1 "последний", -2 "предпоследний", any other number its absolute value.
QString dayFromEndOfMonthFormatting(int n);

} // namespace zanth
