#include "user_json_support.h"

#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/ext_date_time.h"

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
    const auto parsed = dates::parseIso8601(text);
    if (!parsed || !writable(*parsed))
        return std::nullopt;
    if (parsed->timeSpec() != Qt::LocalTime)
        return parsed->toUTC();
    return parsed;
}

namespace {
thread_local std::optional<QDateTime> t_readingNow;
} // namespace

ReadingNow::ReadingNow() : m_previous(t_readingNow) {
    t_readingNow = ExtDateTime::round5Minutes(clock::now().toLocalTime());
}

ReadingNow::~ReadingNow() {
    t_readingNow = m_previous;
}

QDateTime localDateOrNow(const boost::json::object& o, boost::json::string_view key) {
    if (auto parsed = localDateOrNone(o, key))
        return *parsed;
    if (t_readingNow)
        return *t_readingNow;
    return ExtDateTime::round5Minutes(clock::now().toLocalTime());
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

QString isoAsStored(const QDateTime& value) {
    if (value.timeSpec() == Qt::LocalTime)
        return value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return dates::dateTime2UtcIso8601(value);
}

std::optional<QString> textFormOf(const boost::json::object& o, boost::json::string_view key) {
    const auto* v = o.if_contains(key);
    if (json::isAbsent(v))
        return std::nullopt;
    return json::textForm(*v);
}

boost::json::value orNull(const std::optional<QString>& text) {
    if (!text)
        return nullptr;
    return json::fromQString(*text);
}

} // namespace zanth::userjson
