#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

// Day arithmetic of the calendar's stores. A day step is a calendar day at the same wall-clock time,
// so a key stays on its day across a daylight-saving change (86400 s anywhere the zone has none).
// Values are made in the zone given (the system zone taken once by the caller, since each local-time
// conversion asks the C library, which stats the zone file when TZ is unset); an invalid zone is
// local time.
namespace zanth::calendar::days {

QDateTime at(const QDate& date, const QTime& time, const QTimeZone& zone);
QDateTime startOf(const QDate& date, const QTimeZone& zone);
// The value's wall clock in the zone.
QDateTime inZone(const QDateTime& value, const QTimeZone& zone);
// A "yyyy.MM.dd" key as 00:00 of its day; none when it is no date.
std::optional<QDateTime> readKey(const QString& key, const QTimeZone& zone);
// The key of the value's day in the zone.
QString keyOf(const QDateTime& value, const QTimeZone& zone);
// The first and last instants of the window of a month: seven days before its first day to seven
// days after the next month's first day, both at 00:00.
QDateTime windowSince(int year, int month, const QTimeZone& zone);
QDateTime windowBefore(int year, int month, const QTimeZone& zone);
// Monday of the value's week, same time of day.
QDateTime monday(const QDateTime& value);
// Whole wall-clock minutes from `from` to `to` (as the axis of a day counts them: an hour a clock
// change skips or repeats is not drawn).
qint64 wallMinutes(const QDateTime& from, const QDateTime& to);

} // namespace zanth::calendar::days
