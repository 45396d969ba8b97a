/*
 * Converts a saved meeting place to and from JSON and flattens it to one line of text. fromJson
 * reports a wrongly typed field by returning none instead of throwing, and relies on readText for
 * the two texts. toJson writes all three keys even when they hold their defaults.
 */
#include "calendar_place.h"

#include <algorithm>

#include <cstdint>

namespace zanth {

namespace {

// The result tells whether the field is acceptable, not whether it was found: a missing or null
// key gives true and leaves `out` as it was.
bool readText(const boost::json::object& json, const char* key, QString& out) {
    const boost::json::value* value = json.if_contains(key);
    if (!value || value->is_null())
        return true;
    if (!value->is_string())
        return false;
    const auto& raw = value->get_string();
    out = QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    return true;
}

boost::json::string toJsonText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(std::string_view(utf8.constData(), utf8.size()));
}

} // namespace

std::optional<CalendarPlace> CalendarPlace::fromJson(const boost::json::object& json) {
    CalendarPlace place;
    if (const boost::json::value* id = json.if_contains("id"); id && !id->is_null()) {
        // Boost.JSON holds a number as int64, uint64 or double. An unsigned value above INT64_MAX
        // matches no branch before the last and refuses the whole place, as does a double such as
        // 5.0.
        if (const auto number = id->if_int64())
            place.id = *number;
        else if (const auto unsigned_ = id->if_uint64(); unsigned_ && *unsigned_ <= INT64_MAX)
            place.id = static_cast<qint64>(*unsigned_);
        // Places saved by older clients carry their id as text: a number written out is that
        // number, any other text none (0), so that such a list still reads.
        else if (const boost::json::string* text = id->if_string()) {
            const QString digits = QString::fromUtf8(text->data(), qsizetype(text->size()));
            // The digit check comes first because toLongLong also takes signs and surrounding
            // spaces: "42" gives 42, while "-5" and " 7" give 0. Digits too many for 64 bits clear
            // `ok` and give 0 as well.
            const bool onlyDigits =
                !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
            bool ok = false;
            const qint64 number = onlyDigits ? digits.toLongLong(&ok) : 0;
            place.id = ok ? number : 0;
        } else
            return std::nullopt;
    }
    if (!readText(json, "name", place.name) ||
        !readText(json, "link", place.link))
        return std::nullopt;
    return place;
}

boost::json::object CalendarPlace::toJson() const {
    boost::json::object json;
    json["id"] = id;
    json["name"] = toJsonText(name);
    json["link"] = toJsonText(link);
    return json;
}

QString CalendarPlace::toString() const {
    return QString::number(id) + QStringLiteral("$___$") + name + QStringLiteral("$___$") + link +
           QLatin1Char(' ');
}

} // namespace zanth
