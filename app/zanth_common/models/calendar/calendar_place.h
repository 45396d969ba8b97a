#pragma once

#include <boost/json/object.hpp>

#include <QString>

#include <optional>

namespace zanth {

// A saved meeting place.
struct CalendarPlace {
    qint64 id = 0;
    QString name;
    QString link;

    // None when a present field has the wrong type; a missing id reads as 0, a missing text as
    // the empty text.
    static std::optional<CalendarPlace> fromJson(const boost::json::object& json);
    boost::json::object toJson() const;
    // "id$___$name$___$link ".
    QString toString() const;

    bool operator==(const CalendarPlace&) const = default;
};

} // namespace zanth
