#include "zanth_date_time_range.h"

#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"

#include <QHashFunctions>

namespace zanth {

namespace {

std::optional<QDateTime> readDate(const boost::json::object& json, boost::json::string_view key) {
    const auto text = json::optionalString(json, key);
    if (!text)
        return std::nullopt;
    return dates::str2DateTimeLocalNullable(*text);
}

std::optional<QDateTime> readDate(const boost::json::object& json, boost::json::string_view key,
                                  const QTimeZone& zone) {
    return dates::str2DateTimeInZoneNullable(json, key, zone);
}

QDateTime todayEnd() {
    return QDateTime(clock::now().date(), QTime(23, 59), Qt::LocalTime);
}

QDateTime startOfDay(const QDate& date) {
    return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

QString dateText(const std::optional<QDateTime>& value) {
    if (!value)
        return QStringLiteral("null");
    return value->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")) +
           (value->timeSpec() == Qt::UTC ? QStringLiteral("Z") : QString());
}

} // namespace

ZanthDateTimeRange::ZanthDateTimeRange(Value start, Value end)
    : m_start(std::move(start)), m_end(std::move(end)) {}

ZanthDateTimeRange::ZanthDateTimeRange(const ZanthDateTimeRange& other)
    : m_start(other.start()), m_end(other.end()) {}

ZanthDateTimeRange& ZanthDateTimeRange::operator=(const ZanthDateTimeRange& other) {
    if (this != &other) {
        setStart(other.start());
        setEnd(other.end());
    }
    return *this;
}

ZanthDateTimeRange ZanthDateTimeRange::fromJson(const boost::json::object& json) {
    return ZanthDateTimeRange(readDate(json, "start"), readDate(json, "end"));
}

ZanthDateTimeRange ZanthDateTimeRange::fromJson(const boost::json::object& json, const QTimeZone& zone) {
    return ZanthDateTimeRange(readDate(json, "start", zone), readDate(json, "end", zone));
}

boost::json::object ZanthDateTimeRange::toJson() const {
    boost::json::object json;
    if (const Value s = start())
        json["start"] = json::fromQString(dates::dateTime2UtcIso8601(*s));
    if (const Value e = end())
        json["end"] = json::fromQString(dates::dateTime2UtcIso8601(*e));
    return json;
}

ZanthDateTimeRange ZanthDateTimeRange::today() {
    const QDateTime start = startOfDay(clock::now().date());
    return ZanthDateTimeRange(start, todayEnd());
}

ZanthDateTimeRange ZanthDateTimeRange::week() {
    const QDateTime start = startOfDay(clock::now().addSecs(-604800).date());
    return ZanthDateTimeRange(start, todayEnd());
}

ZanthDateTimeRange ZanthDateTimeRange::month() {
    const QDate now = clock::now().date();
    // Like a calendar built from fields: 31 March a month back is 31 February, which is 3 March.
    const QDate firstOfPrevious = QDate(now.year(), now.month(), 1).addMonths(-1);
    const QDateTime start = startOfDay(firstOfPrevious.addDays(now.day() - 1));
    return ZanthDateTimeRange(start, todayEnd());
}

QString ZanthDateTimeRange::toString() const {
    return QStringLiteral("start: ") + dateText(start()) + QStringLiteral(",\nend: ") + dateText(end()) +
           QStringLiteral("\n    ");
}

size_t qHash(const ZanthDateTimeRange& range, size_t seed) {
    const auto s = range.start();
    const auto e = range.end();
    return qHashMulti(seed, s ? s->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(),
                      e ? e->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min());
}

} // namespace zanth
