#pragma once

#include "zanth_common/models/calendar/ical_recurrence_rule.h"

#include <QDateTime>
#include <QString>

#include <boost/json/object.hpp>

#include <optional>

namespace zanth {

// Start, end and repetition of a content item that takes place at a time.
class EventDate {
public:
    EventDate() = default;
    EventDate(std::optional<QDateTime> start, std::optional<QDateTime> end,
              std::optional<ICalRecurrenceRule> rule = std::nullopt);

    // Throws json::ReadError when a key holds a value of the wrong type or an unreadable rule.
    static EventDate fromJson(const boost::json::object& json);
    boost::json::object toJson() const;

    const std::optional<QDateTime>& startDateEvent() const { return m_start; }
    const std::optional<QDateTime>& endDateEvent() const { return m_end; }
    const std::optional<ICalRecurrenceRule>& recurrenceRule() const { return m_rule; }

    bool isValidForCalendarEvent() const;
    bool isRecurrenceNever() const;
    std::optional<QString> readableDate() const;
    // The rule in words, a blank and the range.
    QString humanFormat() const;
    QString dateTimeRangeFormat() const;
    QString sinceDateTime() const;
    QString untilDateTime() const;
    QString toString() const;

    bool operator==(const EventDate&) const = default;

private:
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    std::optional<ICalRecurrenceRule> m_rule;
};

} // namespace zanth
