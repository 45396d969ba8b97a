#pragma once

#include <boost/json/object.hpp>

#include <QDateTime>
#include <QString>

#include <optional>

namespace zanth {

enum class DayType { WORKDAY, HOLIDAY, SHORT, WEEKEND, VACATION };

// A day of the production calendar. Weekends have no name.
struct Day {
    QString name;
    DayType type = DayType::WORKDAY;
    // The day in UTC; the built-in calendar's days have none.
    std::optional<QDateTime> date;

    // A missing or unknown type is a working day, an unreadable date none. Throws json::ReadError
    // for a name or date that is not a text.
    static Day fromJson(const boost::json::object& json);
    boost::json::object toJson() const;

    bool operator==(const Day&) const = default;
};

QString dayTypeWire(DayType type);

} // namespace zanth
