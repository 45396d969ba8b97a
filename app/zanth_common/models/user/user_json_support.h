#pragma once

// The date and text rules of the people models' readers and writers that the shared date and
// text helpers do not give as such.

#include "zanth_common/utils/json.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace zanth::userjson {

// An ISO-8601 date-time text; a zone gives that instant in UTC, no zone local time, a date
// alone local midnight. Absent when the text does not parse or lies outside the years 1 to 9999.
std::optional<QDateTime> parseIso(const QString& text);

// The key's text as local time; absent, null or unreadable give the current local time
// rounded up to 5 minutes.
// A value that is neither a text nor null throws json::ReadError.
QDateTime localDateOrNow(const boost::json::object& o, boost::json::string_view key);

// While it lives, a missing date of localDateOrNow reads as the moment it was made (rounded up to 5
// minutes) instead of asking the clock again: a reader of a reply of many users takes one. Each
// reading of the local clock asks the C library, which stats the zone file when TZ is unset.
class ReadingNow {
public:
    ReadingNow();
    ~ReadingNow();
    ReadingNow(const ReadingNow&) = delete;
    ReadingNow& operator=(const ReadingNow&) = delete;

private:
    std::optional<QDateTime> m_previous;
};
// Absent when missing, null or unreadable; a non-text throws json::ReadError.
std::optional<QDateTime> localDateOrNone(const boost::json::object& o, boost::json::string_view key);
// Absent when missing or null; a non-text or an unreadable text throws json::ReadError.
std::optional<QDateTime> strictDate(const boost::json::object& o, boost::json::string_view key);

// The value's own fields: "Z" for UTC, no zone for local time.
QString isoAsStored(const QDateTime& value);

// A present, non-null value's text form; absent otherwise.
std::optional<QString> textFormOf(const boost::json::object& o, boost::json::string_view key);

// The JSON value of an optional text: null when absent.
boost::json::value orNull(const std::optional<QString>& text);

} // namespace zanth::userjson
