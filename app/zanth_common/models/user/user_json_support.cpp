#include "user_json_support.h"

#include "zanth_common/utils/clock.h"

#include <QStringList>
#include <QTime>

namespace zanth::userjson {

namespace {

[[noreturn]] void notAText(boost::json::string_view key) {
    throw json::ReadError("\"" + std::string(key) + "\" is not a text");
}

// Missing, null: absent; a text: the text; anything else throws.
std::optional<QString> dateText(const boost::json::object& o, boost::json::string_view key) {
    const auto* v = o.if_contains(key);
    if (json::isAbsent(v))
        return std::nullopt;
    if (!v->is_string())
        notAText(key);
    return json::toQString(v->get_string());
}

// Years the ISO writers can spell in both UTC and local time.
bool writable(const QDateTime& value) {
    const int utcYear = value.toUTC().date().year();
    const int localYear = value.toLocalTime().date().year();
    return utcYear >= 1 && utcYear <= 9999 && localYear >= 1 && localYear <= 9999;
}

} // namespace

std::optional<QDateTime> parseIso(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!parsed.isValid()) {
        const QDate date = QDate::fromString(trimmed, Qt::ISODate);
        if (date.isValid())
            parsed = QDateTime(date, QTime(0, 0), Qt::LocalTime);
    }
    if (!parsed.isValid() || !writable(parsed))
        return std::nullopt;
    if (parsed.timeSpec() != Qt::LocalTime)
        return parsed.toUTC();
    return parsed;
}

QDateTime nowRoundedUpTo5Minutes() {
    const QDateTime now = clock::now();
    const QTime time = now.time();
    const int minute = time.minute();
    const int roundedUp = (minute + 4) / 5 * 5;
    const QDateTime start(now.date(), QTime(time.hour(), 0), now.timeSpec());
    return start.addSecs(static_cast<qint64>(roundedUp) * 60);
}

QDateTime localDateOrNow(const boost::json::object& o, boost::json::string_view key) {
    if (auto parsed = localDateOrNone(o, key))
        return *parsed;
    return nowRoundedUpTo5Minutes();
}

std::optional<QDateTime> localDateOrNone(const boost::json::object& o, boost::json::string_view key) {
    const auto text = dateText(o, key);
    if (!text)
        return std::nullopt;
    const auto parsed = parseIso(*text);
    if (!parsed)
        return std::nullopt;
    return parsed->toLocalTime();
}

std::optional<QDateTime> strictDate(const boost::json::object& o, boost::json::string_view key) {
    const auto text = dateText(o, key);
    if (!text)
        return std::nullopt;
    auto parsed = parseIso(*text);
    if (!parsed)
        throw json::ReadError("\"" + std::string(key) + "\" is not a date: " + text->left(64).toStdString());
    return parsed;
}

QString utcIso(const QDateTime& value) {
    return value.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

QString isoAsStored(const QDateTime& value) {
    if (value.timeSpec() == Qt::LocalTime)
        return value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return utcIso(value);
}

std::optional<QString> textFormOf(const boost::json::object& o, boost::json::string_view key) {
    const auto* v = o.if_contains(key);
    if (json::isAbsent(v))
        return std::nullopt;
    return json::textForm(*v);
}

QString initialsFromString(const QString& text, int count) {
    if (text.trimmed().isEmpty())
        return {};
    QStringList parts = text.toUpper().split(QLatin1Char(' '));
    parts.removeIf([](const QString& part) { return part.trimmed().isEmpty(); });
    QString initials;
    for (qsizetype i = 0; i < parts.size() && i < count; ++i)
        initials += parts.at(i).at(0);
    return initials;
}

boost::json::value orNull(const std::optional<QString>& text) {
    if (!text)
        return nullptr;
    return json::fromQString(*text);
}

} // namespace zanth::userjson
