#pragma once

#include <QDateTime>
#include <QString>

#include <boost/json/object.hpp>

#include <functional>
#include <optional>

namespace zanth {

// What an event date needs of an iCalendar repetition rule: its text, kept as
// read, and the parts the date texts use.
struct EventRecurrenceRule {
    QString text;
    bool never = false; // no FREQ of DAILY, WEEKLY, MONTHLY or YEARLY
    std::optional<QDateTime> until;
    std::optional<qint64> count;

    static EventRecurrenceRule fromText(const QString& text);
    bool operator==(const EventRecurrenceRule&) const = default;
};

// Start, end and repetition of a content item that takes place at a time.
class EventDate {
public:
    EventDate() = default;
    EventDate(std::optional<QDateTime> start, std::optional<QDateTime> end,
              std::optional<EventRecurrenceRule> rule = std::nullopt);

    // Throws json::ReadError when a key holds a value of the wrong type.
    static EventDate fromJson(const boost::json::object& json);
    boost::json::object toJson() const;

    const std::optional<QDateTime>& startDateEvent() const { return m_start; }
    const std::optional<QDateTime>& endDateEvent() const { return m_end; }
    const std::optional<EventRecurrenceRule>& recurrenceRule() const { return m_rule; }

    bool isValidForCalendarEvent() const;
    bool isRecurrenceNever() const;
    std::optional<QString> readableDate() const;
    // The rule in words (the calendar's description of it), a blank and the range.
    QString humanFormat(const std::function<QString(const EventRecurrenceRule&)>& describeRule) const;
    QString dateTimeRangeFormat() const;
    QString sinceDateTime() const;
    QString untilDateTime() const;
    QString toString() const;

    bool operator==(const EventDate&) const = default;

private:
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    std::optional<EventRecurrenceRule> m_rule;
};

// The count and " повтора" or " повторов" by the Russian plural rules.
QString pluralICalRepeatFormatting(qint64 count);

} // namespace zanth
