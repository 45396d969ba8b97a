#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <chrono>
#include <optional>
#include <string_view>

namespace zanth::dates {

// Durations keep microseconds, like the wire values they come from.
using Duration = std::chrono::microseconds;

// The services' usual UTC text, "2024-03-05T21:30:00Z" or "2024-03-05T21:30:00.123Z", as milliseconds
// since the epoch, read from its bytes without a QString or Qt's general parser; absent for any
// other shape (left to parseIso8601) and for a date or time that does not exist.
std::optional<qint64> utcIso8601Msecs(std::string_view text);

// An ISO 8601 date-time text as written: a text with "Z" or an offset is that instant, one
// without a zone local time, a date alone local midnight; absent when empty or unreadable.
std::optional<QDateTime> parseIso8601(const QString& text);

// An ISO 8601 date-time text as local time; absent when empty or unreadable.
// A text with "Z" or an offset is that instant, one without a zone local time.
std::optional<QDateTime> str2DateTimeLocalNullable(const QString& text);
// As above, the same instant and wall clock held in `zone` rather than as local time. Each local-time
// conversion asks the C library, which stats the zone file every time when TZ is unset; a reader of many
// dates takes the system zone once (QTimeZone::systemTimeZone()) and converts through it. An invalid
// zone falls back to local time.
std::optional<QDateTime> str2DateTimeInZoneNullable(const QString& text, const QTimeZone& zone);
// The text at `key` of `json` read so; absent without a text there.
std::optional<QDateTime> str2DateTimeInZoneNullable(const boost::json::object& json, boost::json::string_view key,
                                                    const QTimeZone& zone);
// As above; a null or unreadable text gives now rounded up to 5 minutes.
QDateTime str2DateTimeLocal(const QString& text);
std::optional<QDateTime> str2DateTimeUtcNullable(const QString& text);

// YYYY-MM-DDTHH:MM:SS.mmmZ of the instant.
QString dateTime2UtcIso8601(const QDateTime& value);
std::optional<QString> dateTime2UtcIso8601(const std::optional<QDateTime>& value);
std::optional<QStringList> listDateTime2UtcIso8601(const std::optional<QList<QDateTime>>& values);
// Each element's text form through str2DateTimeLocal; null or a non-list gives an empty list.
QList<QDateTime> listStr2DateTimeLocal(const boost::json::value* list);
// The date part of the value's own fields, without conversion to UTC.
std::optional<QString> dtToIso8601DateOnly(const std::optional<QDateTime>& value);

// Milliseconds since the epoch as local time; absent when not an integer.
// Throws std::out_of_range beyond +-8,640,000,000,000,000 ms.
std::optional<QDateTime> timeStamp2DateTimeNullable(const QString& text);

// The value's text form as whole seconds; anything else is a zero duration.
Duration secondsStr2Duration(const boost::json::value* value);
Duration secondsStr2Duration(const QString& text);
// Whole seconds, fraction cut toward zero.
QString duration2SecondsStr(Duration duration);

} // namespace zanth::dates
