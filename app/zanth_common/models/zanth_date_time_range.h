#pragma once

#include <QBindable>
#include <QDateTime>
#include <QProperty>
#include <QString>
#include <QTimeZone>

#include <boost/json/object.hpp>

#include <optional>

namespace zanth {

// An observable pair of optional dates: the range of filters.
class ZanthDateTimeRange {
public:
    using Value = std::optional<QDateTime>;

    ZanthDateTimeRange() = default;
    ZanthDateTimeRange(Value start, Value end);
    ZanthDateTimeRange(const ZanthDateTimeRange& other);
    ZanthDateTimeRange& operator=(const ZanthDateTimeRange& other);

    static ZanthDateTimeRange fromJson(const boost::json::object& json);
    // The dates held in `zone` (see dates::str2DateTimeInZoneNullable).
    static ZanthDateTimeRange fromJson(const boost::json::object& json, const QTimeZone& zone);
    boost::json::object toJson() const;

    // Today 00:00 to today 23:59.
    static ZanthDateTimeRange today();
    // 00:00 seven days (604800 s) ago to today 23:59.
    static ZanthDateTimeRange week();
    // 00:00 of the same day number a month ago (overflow rolls on) to today 23:59.
    static ZanthDateTimeRange month();

    Value start() const { return m_start.value(); }
    Value end() const { return m_end.value(); }
    void setStart(Value value) { m_start = std::move(value); }
    void setEnd(Value value) { m_end = std::move(value); }
    QBindable<Value> bindableStart() { return QBindable<Value>(&m_start); }
    QBindable<Value> bindableEnd() { return QBindable<Value>(&m_end); }

    bool operator==(const ZanthDateTimeRange& other) const {
        return start() == other.start() && end() == other.end();
    }
    QString toString() const;

private:
    QProperty<Value> m_start;
    QProperty<Value> m_end;
};

size_t qHash(const ZanthDateTimeRange& range, size_t seed = 0);

} // namespace zanth
