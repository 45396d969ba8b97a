// Calendar events and recurrence rules from arbitrary bytes: the bytes as an event's JSON and as
// an RRULE text. A reading may fail only with the readers' own error; whatever reads must write
// what reads back to the same, and its derived values must not fail.
#include "zanth_common/models/calendar/dazez_calendar_event.h"
#include "zanth_common/models/calendar/ical_recurrence_rule.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/json.h"

#include <boost/json/serialize.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace zanth;

namespace {

void readEvent(const boost::json::object& object) {
    try {
        const DazezCalendarEvent event = DazezCalendarEvent::fromJson(object);
        (void)event.uniqId();
        (void)event.statusForLegend();
        (void)event.participantsOnly();
        (void)event.timeDuration();
        (void)event.date();
        (void)event.toString();
        if (event.recurrenceRule)
            (void)event.recurrenceRule->humanFullFormat();
        const boost::json::object settled = DazezCalendarEvent::fromJson(event.toJson()).toJson();
        const boost::json::object again = DazezCalendarEvent::fromJson(settled).toJson();
        if (settled != again) {
            std::fprintf(stderr, "round trip differs:\n%s\n%s\n", boost::json::serialize(settled).c_str(),
                         boost::json::serialize(again).c_str());
            std::abort();
        }
    } catch (const json::ReadError&) {
    }
}

void readRule(const QString& text) {
    try {
        const ICalRecurrenceRule rule = ICalRecurrenceRule::fromJson(text);
        (void)rule.humanFullFormat();
        const QString written = rule.toJson();
        const ICalRecurrenceRule again = ICalRecurrenceRule::fromJson(written);
        if (again.toJson() != written) {
            std::fprintf(stderr, "rule round trip differs:\n%s\n%s\n", qPrintable(written), qPrintable(again.toJson()));
            std::abort();
        }
    } catch (const json::ReadError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fixed clock and zone: absent dates read as "now", which must not move between readings.
    static const bool frozen = [] {
        qputenv("TZ", "Europe/Moscow");
        clock::setNow([] { return QDateTime(QDate(2026, 3, 2), QTime(10, 3), Qt::UTC); });
        return true;
    }();
    (void)frozen;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const auto value = json::parse(bytes); value && value->is_object())
        readEvent(value->as_object());
    readRule(QString::fromUtf8(bytes));
    return 0;
}
