/*
 * Converts between wire texts or JSON values and Qt date-times or durations. The general date
 * readers go through parseIso8601() and then move the parsed instant to local time, UTC or a given
 * zone, while utcIso8601Msecs() is a separate path that works on the bytes alone. Integer texts go
 * through readInteger(). Unreadable input usually comes back as an absent value, but
 * str2DateTimeLocal() gives the rounded present instead, durations become zero, and a time stamp
 * out of range throws.
 */
#include "dates.h"

#include "ext_date_time.h"
#include "json.h"

#include <stdexcept>

namespace zanth::dates {

namespace {

// toLongLong() returns 0 on failure, so ok is what separates a real "0" from unreadable text.
// Empty text, "12.5" and numbers beyond 64 bits are absent.
std::optional<qint64> readInteger(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<qint64> utcIso8601Msecs(std::string_view t) {
    // Accepts ASCII digits only, so a sign or space inside a field fails. On failure out may hold
    // a partial number, which the callers discard.
    const auto digits = [&t](std::size_t at, std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (i >= t.size() || t[i] < '0' || t[i] > '9')
                return false;
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    // The length test must come first: it makes the fixed positions up to 16 valid to index.
    if (t.size() < 20 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' || t.back() != 'Z')
        return std::nullopt;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
    if (!digits(0, 4, year) || !digits(5, 2, month) || !digits(8, 2, day) || !digits(11, 2, hour) ||
        !digits(14, 2, minute) || !digits(17, 2, second))
        return std::nullopt;
    // 24 characters means exactly three fraction digits before the Z; one or two digits are left
    // to the general parser.
    if (t.size() == 24) {
        if (t[19] != '.' || !digits(20, 3, ms))
            return std::nullopt;
    } else if (t.size() != 20) {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    // Whole days since 1970 plus the time of day: "1970-01-02T00:00:01.500Z" gives 1 * 86400000 +
    // 1 * 1000 + 500 = 86401500.
    return (date.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * 86400000LL +
           ((hour * 60 + minute) * 60 + second) * 1000LL + ms;
}

std::optional<QDateTime> parseIso8601(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!parsed.isValid()) {
        // A date alone is midnight local time.
        const QDate date = QDate::fromString(trimmed, Qt::ISODate);
        if (date.isValid())
            parsed = QDateTime(date, QTime(0, 0), Qt::LocalTime);
    }
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

std::optional<QDateTime> str2DateTimeLocalNullable(const QString& text) {
    const auto parsed = parseIso8601(text);
    if (!parsed)
        return std::nullopt;
    return parsed->toLocalTime();
}

std::optional<QDateTime> str2DateTimeInZoneNullable(const QString& text, const QTimeZone& zone) {
    if (!zone.isValid())
        return str2DateTimeLocalNullable(text);
    const auto parsed = parseIso8601(text);
    if (!parsed)
        return std::nullopt;
    return parsed->toTimeZone(zone);
}

std::optional<QDateTime> str2DateTimeInZoneNullable(const boost::json::object& json, boost::json::string_view key,
                                                    const QTimeZone& zone) {
    const auto text = json::optionalString(json, key);
    if (!text)
        return std::nullopt;
    return str2DateTimeInZoneNullable(*text, zone);
}

QDateTime str2DateTimeLocal(const QString& text) {
    if (auto parsed = str2DateTimeLocalNullable(text))
        return *parsed;
    return ExtDateTime::round5Minutes(clock::now());
}

std::optional<QDateTime> str2DateTimeUtcNullable(const QString& text) {
    const auto parsed = parseIso8601(text);
    if (!parsed)
        return std::nullopt;
    return parsed->toUTC();
}

QString dateTime2UtcIso8601(const QDateTime& value) {
    // The conversion has to come first, because the Z is appended as plain text and is true only
    // of UTC fields.
    return value.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

std::optional<QString> dateTime2UtcIso8601(const std::optional<QDateTime>& value) {
    if (!value)
        return std::nullopt;
    return dateTime2UtcIso8601(*value);
}

std::optional<QStringList> listDateTime2UtcIso8601(const std::optional<QList<QDateTime>>& values) {
    if (!values)
        return std::nullopt;
    QStringList texts;
    texts.reserve(values->size());
    for (const QDateTime& value : *values)
        texts.append(dateTime2UtcIso8601(value));
    return texts;
}

QList<QDateTime> listStr2DateTimeLocal(const boost::json::value* list) {
    QList<QDateTime> values;
    if (!list || !list->is_array())
        return values;
    // A null element becomes empty text and so the rounded present, which keeps one result per
    // array element in the same order.
    for (const boost::json::value& element : list->as_array())
        values.append(str2DateTimeLocal(element.is_null() ? QString() : json::textForm(element)));
    return values;
}

std::optional<QString> dtToIso8601DateOnly(const std::optional<QDateTime>& value) {
    if (!value)
        return std::nullopt;
    return value->date().toString(Qt::ISODate);
}

std::optional<QDateTime> timeStamp2DateTimeNullable(const QString& text) {
    const auto ms = readInteger(text);
    if (!ms)
        return std::nullopt;
    constexpr qint64 kLimitMs = 8'640'000'000'000'000;
    // Both limits are themselves accepted; the check runs before Qt sees the number.
    if (*ms > kLimitMs || *ms < -kLimitMs)
        throw std::out_of_range("time stamp out of range");
    return QDateTime::fromMSecsSinceEpoch(*ms, Qt::LocalTime);
}

Duration secondsStr2Duration(const boost::json::value* value) {
    if (!value || value->is_null())
        return Duration::zero();
    return secondsStr2Duration(json::textForm(*value));
}

Duration secondsStr2Duration(const QString& text) {
    const auto seconds = readInteger(text);
    if (!seconds)
        return Duration::zero();
    // The seconds widen to microseconds on return: "90" becomes 90,000,000, while "1.5" is no
    // integer and has already returned zero.
    return std::chrono::seconds(*seconds);
}

QString duration2SecondsStr(Duration duration) {
    // The cast truncates, so -1,500,000 microseconds give "-1", not "-2".
    return QString::number(std::chrono::duration_cast<std::chrono::seconds>(duration).count());
}

} // namespace zanth::dates
