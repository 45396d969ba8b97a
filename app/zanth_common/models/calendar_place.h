#pragma once

#include <boost/json/object.hpp>

#include <QString>

#include <optional>

namespace zanth {

// A saved meeting place.
struct CalendarPlace {
    QString id;
    QString name;
    QString link;

    // None when a present field is not a text; a missing field reads as the empty text.
    static std::optional<CalendarPlace> fromJson(const boost::json::object& json);
    boost::json::object toJson() const;

    bool operator==(const CalendarPlace&) const = default;
};

} // namespace zanth
