#pragma once

#include "zanth_common/models/files/storage_file.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QTimeZone>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <optional>

// Readers shared by the claims' models; each throws json::ReadError on a value of the wrong type.
namespace zanth::claims::detail {

std::int64_t requiredInteger(const boost::json::object& o, boost::json::string_view key);
std::optional<std::int64_t> optionalInteger(const boost::json::object& o, boost::json::string_view key);
// Absent, null or an unreadable text gives none.
// The dates of a record held in `zone`: a reader of a whole reply takes the system zone once
// (see dates::str2DateTimeInZoneNullable).
std::optional<QDateTime> optionalDate(const boost::json::object& o, boost::json::string_view key,
                                      const QTimeZone& zone);
// As above; a missing or unreadable text gives now rounded up to 5 minutes.
QDateTime dateOrNow(const boost::json::object& o, boost::json::string_view key, const QTimeZone& zone);
QList<StorageFile> readFiles(const boost::json::object& o, boost::json::string_view key);
boost::json::array writeFiles(const QList<StorageFile>& files);
// Absent or null gives an empty list; every element must be a text.
QStringList readTexts(const boost::json::object& o, boost::json::string_view key);
boost::json::array writeTexts(const QStringList& texts);
// A list whose elements must be objects; a null element reads as an empty object.
const boost::json::array* objectList(const boost::json::object& o, boost::json::string_view key);
const boost::json::object& elementObject(const boost::json::value& element);

} // namespace zanth::claims::detail
