/*
 * Builds and converts date-times for one zone: keys and month windows go through startOf to at(),
 * which picks the given zone or local time, while keyOf goes back through inZone.
 */
#include "calendar_days.h"

namespace zanth::calendar::days {

QDateTime at(const QDate& date, const QTime& time, const QTimeZone& zone) {
    if (zone.isValid())
        return QDateTime(date, time, zone);
    return QDateTime(date, time, Qt::LocalTime);
}

QDateTime startOf(const QDate& date, const QTimeZone& zone) {
    return at(date, QTime(0, 0), zone);
}

QDateTime inZone(const QDateTime& value, const QTimeZone& zone) {
    if (value.timeSpec() == Qt::TimeZone && value.timeZone() == zone)
        return value;
    return zone.isValid() ? value.toTimeZone(zone) : value.toLocalTime();
}

std::optional<QDateTime> readKey(const QString& key, const QTimeZone& zone) {
    const QDate date = QDate::fromString(key, QStringLiteral("yyyy.MM.dd"));
    if (!date.isValid())
        return std::nullopt;
    return startOf(date, zone);
}

QString keyOf(const QDateTime& value, const QTimeZone& zone) {
    return inZone(value, zone).date().toString(QStringLiteral("yyyy.MM.dd"));
}

QDateTime windowSince(int year, int month, const QTimeZone& zone) {
    return startOf(QDate(year, month, 1).addDays(-7), zone);
}

QDateTime windowBefore(int year, int month, const QTimeZone& zone) {
    // For December the month step lands on 1 January of the next year, giving 8 January.
    return startOf(QDate(year, month, 1).addMonths(1).addDays(7), zone);
}

QDateTime monday(const QDateTime& value) {
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Sunday goes back 6 days.
    return value.addDays(1 - value.date().dayOfWeek());
}

// From 23:30 to 00:15 the next day: one day plus a negative time difference of 1395 minutes gives
// 45.
qint64 wallMinutes(const QDateTime& from, const QDateTime& to) {
    const qint64 days = from.date().daysTo(to.date());
    const qint64 ms = qint64(from.time().msecsTo(to.time()));
    const qint64 total = days * 86400000 + ms;
    return total / 60000;
}

} // namespace zanth::calendar::days
