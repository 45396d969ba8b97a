/*
 * Reads a place from a JSON object and writes it back, with readText and toJsonText converting
 * between UTF-8 and QString.
 */
#include "calendar_place.h"

namespace zanth {

namespace {

// False means only a value of the wrong type. A missing or null key returns true and leaves out as
// it was, so in fromJson the field stays empty.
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
    if (!readText(json, "id", place.id) || !readText(json, "name", place.name) ||
        !readText(json, "link", place.link))
        return std::nullopt;
    return place;
}

boost::json::object CalendarPlace::toJson() const {
    boost::json::object json;
    json["id"] = toJsonText(id);
    json["name"] = toJsonText(name);
    json["link"] = toJsonText(link);
    return json;
}

} // namespace zanth
