#pragma once

#include "zanth_common/models/user/region.h"

#include <QDateTime>
#include <QTimeZone>

#include <boost/json/object.hpp>

#include <optional>

// The readers' and writers' shared pieces of the ideas service's formats.
namespace zanth::ideas::ideajson {

// A date member: a text or nothing (another type throws); an unreadable text counts as absent.
std::optional<QDateTime> readDate(const boost::json::object& o, boost::json::string_view key, const QTimeZone& zone);
// Written as UTC ISO-8601; a null date is left out.
void putDate(boost::json::object& o, boost::json::string_view key, const std::optional<QDateTime>& value);
// Regions have no value equality of their own.
bool sameRegion(const std::optional<Region>& a, const std::optional<Region>& b);

} // namespace zanth::ideas::ideajson
