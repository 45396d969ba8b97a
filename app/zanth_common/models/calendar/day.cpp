/*
 * Reads and writes a day of the production calendar. The table kDayTypes serves both directions of
 * the type, and dates pass through the helpers in dates.
 */
#include "day.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"

#include <array>

namespace zanth {

namespace {

// A DayType without a row here would be written as WORKDAY, and its text would not be recognised
// on reading.
const std::array<std::pair<DayType, QLatin1String>, 5> kDayTypes = {{
    {DayType::WORKDAY, QLatin1String("WORKDAY")},
    {DayType::HOLIDAY, QLatin1String("HOLIDAY")},
    {DayType::SHORT, QLatin1String("SHORT")},
    {DayType::WEEKEND, QLatin1String("WEEKEND")},
    {DayType::VACATION, QLatin1String("VACATION")},
}};

} // namespace

QString dayTypeWire(DayType type) {
    for (const auto& [value, text] : kDayTypes) {
        if (value == type)
            return text;
    }
    return QStringLiteral("WORKDAY");
}

Day Day::fromJson(const boost::json::object& json) {
    Day day;
    day.name = json::string(json, "name");
    const boost::json::value* type = json.if_contains("type");
    // Unlike the name and date, a type that is not a text does not throw and keeps WORKDAY. The
    // match is case-sensitive, so "holiday" is a working day too.
    if (type && type->is_string()) {
        const QString text = json::toQString(type->get_string());
        for (const auto& [value, wire] : kDayTypes) {
            if (text == wire)
                day.type = value;
        }
    }
    if (const auto date = json::optionalString(json, "date"))
        day.date = dates::str2DateTimeUtcNullable(*date);
    return day;
}

boost::json::object Day::toJson() const {
    boost::json::object json;
    json["name"] = json::fromQString(name);
    json["type"] = json::fromQString(dayTypeWire(type));
    // An unset date leaves the key out instead of writing null.
    if (date)
        json["date"] = json::fromQString(dates::dateTime2UtcIso8601(*date));
    return json;
}

} // namespace zanth
