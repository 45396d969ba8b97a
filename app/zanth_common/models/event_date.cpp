#include "event_date.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/json.h"
#include "zanth_common/utils/ru_plural.h"

namespace zanth {

namespace {

std::optional<QDateTime> readEventDate(const boost::json::object& json, boost::json::string_view key) {
    const auto text = json::optionalString(json, key);
    if (!text)
        return std::nullopt;
    return dates::str2DateTimeLocalNullable(*text);
}

std::optional<QDateTime> parseIcalUntil(const QString& value) {
    // 20250131T235959Z, 20250131T235959 or 20250131.
    const bool utc = value.endsWith(QLatin1Char('Z'));
    const QString body = utc ? value.chopped(1) : value;
    QDateTime parsed = QDateTime::fromString(body, QStringLiteral("yyyyMMdd'T'HHmmss"));
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(body, QStringLiteral("yyyyMMdd"));
        if (date.isValid())
            parsed = QDateTime(date, QTime(0, 0), Qt::LocalTime);
    }
    if (!parsed.isValid())
        return std::nullopt;
    if (utc)
        parsed = QDateTime(parsed.date(), parsed.time(), Qt::UTC).toLocalTime();
    return parsed;
}

} // namespace

EventRecurrenceRule EventRecurrenceRule::fromText(const QString& text) {
    EventRecurrenceRule rule;
    rule.text = text;
    rule.never = true;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = part.left(eq).trimmed().toUpper();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("FREQ") || key == QLatin1String("RRULE:FREQ")) {
            static const QStringList repeating = {QStringLiteral("DAILY"), QStringLiteral("WEEKLY"),
                                                  QStringLiteral("MONTHLY"), QStringLiteral("YEARLY")};
            rule.never = !repeating.contains(value.toUpper());
        } else if (key == QLatin1String("COUNT")) {
            bool ok = false;
            const qint64 count = value.toLongLong(&ok);
            if (ok)
                rule.count = count;
        } else if (key == QLatin1String("UNTIL")) {
            rule.until = parseIcalUntil(value);
        }
    }
    return rule;
}

EventDate::EventDate(std::optional<QDateTime> start, std::optional<QDateTime> end,
                     std::optional<EventRecurrenceRule> rule)
    : m_start(std::move(start)), m_end(std::move(end)), m_rule(std::move(rule)) {}

EventDate EventDate::fromJson(const boost::json::object& json) {
    std::optional<EventRecurrenceRule> rule;
    if (const auto text = json::optionalString(json, "recurrenceRule"))
        rule = EventRecurrenceRule::fromText(*text);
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
        json["recurrenceRule"] = json::fromQString(m_rule->never ? QString() : m_rule->text);
    return json;
}

bool EventDate::isValidForCalendarEvent() const {
    return m_start.has_value() && m_end.has_value();
}

bool EventDate::isRecurrenceNever() const {
    return m_rule && m_rule->never;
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

QString EventDate::humanFormat(const std::function<QString(const EventRecurrenceRule&)>& describeRule) const {
    const QString words = (m_rule && describeRule) ? describeRule(*m_rule) : QString();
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
    if (m_rule && m_rule->until)
        return QStringLiteral("по ") + ExtDateTime::ruGeneralDate(*m_rule->until);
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

QString pluralICalRepeatFormatting(qint64 count) {
    return QString::number(count) +
           plural::ruPluralForm(count, QStringLiteral(" повтора"), QStringLiteral(" повторов"),
                                QStringLiteral(" повторов"), QStringLiteral(" повторов"));
}

} // namespace zanth
