#include "stand_clock.h"

#include <boost/json/value.hpp>

#include <charconv>

namespace teststand {

namespace {

QTimeZone machineZone() {
    return QTimeZone::systemTimeZone();
}

std::optional<int> wholeNumber(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return number;
}

} // namespace

StandClock::StandClock() {
    useMachine();
}

void StandClock::useMachine() {
    zone_ = machineZone();
    today_ = QDateTime::currentDateTime().toTimeZone(zone_).date();
    todayPinned_ = false;
    zonePinned_ = false;
}

QDateTime StandClock::at(int days, QTime time) const {
    // A local time a change of daylight saving skips lands after the gap, as Qt places it.
    return QDateTime(today_.addDays(days), time, zone_);
}

QDateTime StandClock::now() const {
    return QDateTime(today_, QDateTime::currentDateTime().toTimeZone(zone_).time(), zone_);
}

std::optional<QDateTime> StandClock::resolve(std::string_view text) const {
    constexpr std::string_view kToday = "today";
    if (text.substr(0, kToday.size()) != kToday)
        return std::nullopt;
    text.remove_prefix(kToday.size());
    const std::size_t space = text.find(' ');
    const std::string_view offset = text.substr(0, space);
    int days = 0;
    if (!offset.empty()) {
        if (offset.front() != '+' && offset.front() != '-')
            return std::nullopt;
        const std::optional<int> count = wholeNumber(offset.substr(1));
        if (!count)
            return std::nullopt;
        days = offset.front() == '-' ? -*count : *count;
    }
    QTime time(0, 0);
    if (space != std::string_view::npos) {
        const QString clock = QString::fromUtf8(text.substr(space + 1));
        time = QTime::fromString(clock, clock.size() > 5 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
        if (!time.isValid())
            return std::nullopt;
    }
    return at(days, time);
}

boost::json::object StandClock::toJson() const {
    return {{"today", today_.toString(Qt::ISODate).toStdString()}, {"zone", zone_.id().toStdString()}};
}

std::optional<std::string> StandClock::set(const boost::json::value& body) {
    const boost::json::object* fields = body.if_object();
    if (!fields)
        return "the clock takes an object {\"today\", \"zone\"}";
    QDate today = today_;
    QTimeZone zone = zone_;
    bool todayToMachine = false;
    bool todayPinned = todayPinned_;
    bool zonePinned = zonePinned_;
    for (const auto& [key, value] : *fields) {
        if (key == "zone") {
            zonePinned = !value.is_null();
            if (value.is_null()) {
                zone = machineZone();
            } else if (!value.is_string()) {
                return "\"zone\" takes an IANA name or null";
            } else {
                zone = QTimeZone(QByteArray(value.get_string().data(), static_cast<qsizetype>(value.get_string().size())));
                if (!zone.isValid())
                    return "unknown zone \"" + std::string(value.get_string()) + "\"";
            }
        } else if (key == "today") {
            todayPinned = !value.is_null();
            if (value.is_null()) {
                todayToMachine = true;
            } else if (!value.is_string()) {
                return "\"today\" takes a date YYYY-MM-DD or null";
            } else {
                today = QDate::fromString(QString::fromUtf8(value.get_string().data(),
                                                            static_cast<qsizetype>(value.get_string().size())),
                                          Qt::ISODate);
                if (!today.isValid() || value.get_string().size() != 10)
                    return "\"today\" is no date YYYY-MM-DD: \"" + std::string(value.get_string()) + "\"";
            }
        } else {
            return "unknown field \"" + std::string(key) + "\" (the clock takes \"today\" and \"zone\")";
        }
    }
    // The machine's date as seen in the zone being set, so that both members may change at once.
    if (todayToMachine)
        today = QDateTime::currentDateTime().toTimeZone(zone).date();
    today_ = today;
    zone_ = std::move(zone);
    todayPinned_ = todayPinned;
    zonePinned_ = zonePinned;
    return std::nullopt;
}

boost::json::object StandClock::pinned() const {
    boost::json::object out;
    out["today"] = todayPinned_ ? boost::json::value(today_.toString(Qt::ISODate).toStdString()) : boost::json::value(nullptr);
    out["zone"] = zonePinned_ ? boost::json::value(zone_.id().toStdString()) : boost::json::value(nullptr);
    return out;
}

} // namespace teststand
