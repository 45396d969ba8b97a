/*
 * Helpers shared by the readers and writers of idea data, covering optional dates and the
 * comparison of optional regions.
 */
#include "idea_json.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"

namespace zanth::ideas::ideajson {

std::optional<QDateTime> readDate(const boost::json::object& o, boost::json::string_view key, const QTimeZone& zone) {
    const std::optional<QString> text = json::optionalString(o, key);
    if (!text)
        return std::nullopt;
    return dates::str2DateTimeInZoneNullable(*text, zone);
}

void putDate(boost::json::object& o, boost::json::string_view key, const std::optional<QDateTime>& value) {
    // The validity check matters because a set optional can still hold a null QDateTime.
    if (value && value->isValid())
        o[key] = json::fromQString(dates::dateTime2UtcIso8601(*value));
}

bool sameRegion(const std::optional<Region>& a, const std::optional<Region>& b) {
    // If either side is missing, they match only when both are. Past this line both can be
    // dereferenced.
    if (!a || !b)
        return a.has_value() == b.has_value();
    return a->id == b->id && a->sName == b->sName && a->sShortName == b->sShortName;
}

} // namespace zanth::ideas::ideajson
