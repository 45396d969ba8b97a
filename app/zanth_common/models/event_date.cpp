#include "event_date.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/json.h"

namespace zanth {

namespace {

std::optional<QDateTime> readEventDate(const boost::json::object& json, boost::json::string_view key) {
    const auto text = json::optionalString(json, key);
    if (!text)
        return std::nullopt;
    return dates::str2DateTimeLocalNullable(*text);
}

} // namespace

EventDate::EventDate(std::optional<QDateTime> start, std::optional<QDateTime> end,
                     std::optional<ICalRecurrenceRule> rule)
    : m_start(std::move(start)), m_end(std::move(end)), m_rule(std::move(rule)) {}

EventDate EventDate::fromJson(const boost::json::object& json) {
    std::optional<ICalRecurrenceRule> rule;
    if (const auto text = json::optionalString(json, "recurrenceRule"))
        rule = ICalRecurrenceRule::fromJson(*text);
    return EventDate(readEventDate(json, "startDateEvent"), readEventDate(json, "endDateEvent"),
                     std::move(rule));
}

boost::json::object EventDate::toJson() const {
    boost::json::object json;
    if (m_start)
        json["startDateEvent"] = json::fromQString(dates::dateTime2UtcIso8601(*m_start));
    if (m_end)
        json["endDateEvent"] = json::fromQString(dates::dateTime2UtcIso8601(*m_end));
    if (m_rule)
        json["recurrenceRule"] = json::fromQString(m_rule->toJson());
    return json;
}

bool EventDate::isValidForCalendarEvent() const {
    return m_start.has_value() && m_end.has_value();
}

bool EventDate::isRecurrenceNever() const {
    return m_rule && m_rule->frequency == ICalRecurrenceFrequency::never;
}

std::optional<QString> EventDate::readableDate() const {
    if (!m_start) {
        if (m_end)
            return ExtDateTime::ruShortFormatBefore(*m_end);
        return std::nullopt;
    }
    const QString start = ExtDateTime::ruMonthDayTime(*m_start);
    if (m_end && *m_end != *m_start)
        return start + QStringLiteral(" - ") + ExtDateTime::ruMonthDayTime(*m_end);
    return start;
}

QString EventDate::humanFormat() const {
    const QString words = m_rule ? m_rule->humanFullFormat() : QString();
    return words + QLatin1Char(' ') + dateTimeRangeFormat();
}

QString EventDate::dateTimeRangeFormat() const {
    if (!m_start)
        return untilDateTime();
    return sinceDateTime() + QLatin1Char(' ') + untilDateTime();
}

QString EventDate::sinceDateTime() const {
    return QStringLiteral("с ") + (m_start ? ExtDateTime::ruGeneralDate(*m_start) : QString());
}

QString EventDate::untilDateTime() const {
    if (m_rule && m_rule->untilDate)
        return QStringLiteral("по ") + ExtDateTime::ruGeneralDate(*m_rule->untilDate);
    if (m_rule && m_rule->count)
        return QStringLiteral("для ") + pluralICalRepeatFormatting(*m_rule->count);
    return {};
}

QString EventDate::toString() const {
    auto flag = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("isValidForCalendarEvent: ") + flag(isValidForCalendarEvent()) +
           QStringLiteral(",\nisRecurrenceNever: ") + flag(isRecurrenceNever()) +
           QStringLiteral(",\nreadableDate: ") + readableDate().value_or(QStringLiteral("null")) +
           QStringLiteral("\n    ");
}

} // namespace zanth
