#pragma once

// Date and text conversions of the people models' readers and writers. Kept here, beside
// the readers, so that the readers build on their own (the fuzz target compiles them alone).

#include "zanth_common/utils/json.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace zanth::userjson {

// An ISO-8601 date-time text; a zone gives that instant in UTC, no zone local time, a date
// alone local midnight. Absent when the text does not parse or lies outside the years 1 to 9999.
std::optional<QDateTime> parseIso(const QString& text);
// The current local time, seconds dropped, minutes rounded up to a multiple of 5.
QDateTime nowRoundedUpTo5Minutes();

// The key's text as local time; absent, null or unreadable give nowRoundedUpTo5Minutes().
// A value that is neither a text nor null throws json::ReadError.
QDateTime localDateOrNow(const boost::json::object& o, boost::json::string_view key);
// Absent when missing, null or unreadable; a non-text throws json::ReadError.
std::optional<QDateTime> localDateOrNone(const boost::json::object& o, boost::json::string_view key);
// Absent when missing or null; a non-text or an unreadable text throws json::ReadError.
std::optional<QDateTime> strictDate(const boost::json::object& o, boost::json::string_view key);

// YYYY-MM-DDTHH:MM:SS.mmmZ of the instant.
QString utcIso(const QDateTime& value);
// The value's own fields: "Z" for UTC, no zone for local time.
QString isoAsStored(const QDateTime& value);

// A present, non-null value's text form; absent otherwise.
std::optional<QString> textFormOf(const boost::json::object& o, boost::json::string_view key);
// "ИП" for "иван петров": the first characters of the first `count` upper-cased words.
QString initialsFromString(const QString& text, int count = 2);

// The JSON value of an optional text: null when absent.
boost::json::value orNull(const std::optional<QString>& text);

} // namespace zanth::userjson
