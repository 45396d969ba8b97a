#include "matrix_api_types.h"

#include <stdexcept>

namespace zanth {

namespace {

QString text(const boost::json::value& v) {
    const auto& s = v.get_string();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::optional<QString> optionalText(const boost::json::object& json, std::string_view key) {
    const auto* v = json.if_contains(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return text(*v);
}

} // namespace

MatrixSettings MatrixSettings::fromJson(const boost::json::object& json) {
    MatrixSettings settings;
    if (const auto* list = json.if_contains("file_names_whitelist"); list && !list->is_null()) {
        if (!list->is_array())
            throw std::invalid_argument("file_names_whitelist is not a list");
        for (const auto& item : list->get_array()) {
            if (!item.is_string())
                throw std::invalid_argument("file_names_whitelist holds a value that is not text");
            settings.fileNamesWhitelist << text(item);
        }
    }
    if (const auto* timeout = json.if_contains("redaction_timeout"); timeout && !timeout->is_null()) {
        if (timeout->is_int64())
            settings.redactionTimeoutMs = timeout->get_int64();
        else if (timeout->is_uint64())
            throw std::invalid_argument("redaction_timeout is out of range");
        else
            throw std::invalid_argument("redaction_timeout is not a whole number");
    }
    if (const auto* size = json.if_contains("max_upload_size");
        size && !size->is_null() && !size->is_int64() && !size->is_uint64())
        throw std::invalid_argument("max_upload_size is not a whole number");
    return settings;
}

QString WhoAmIResponse::serverId() const {
    const qsizetype colon = userId.lastIndexOf(QLatin1Char(':'));
    return colon < 0 ? userId : userId.mid(colon + 1);
}

WhoAmIResponse WhoAmIResponse::fromJson(const boost::json::object& json) {
    WhoAmIResponse response;
    if (const auto* id = json.if_contains("user_id"); id && id->is_string())
        response.userId = text(*id);
    if (const auto* type = json.if_contains("user_type"); type && type->is_string()) {
        const QString name = text(*type);
        static const QStringList known = {"base", "VIP", "serviceVA", "serviceChannel", "serviceOther"};
        if (known.contains(name))
            response.userType = name;
    }
    return response;
}

CheckLinkResponse CheckLinkResponse::fromJson(const boost::json::object& json) {
    CheckLinkResponse link;
    link.roomId = optionalText(json, "room_id").value_or(QString());
    link.roomName = optionalText(json, "room_name").value_or(QString());
    link.topic = optionalText(json, "topic");
    link.imgUrl = optionalText(json, "img_url");
    link.creatorId = optionalText(json, "creator_id");
    if (const auto* expires = json.if_contains("expire_ts_millis"); expires && expires->is_int64())
        link.expireTsMillis = expires->get_int64();
    return link;
}

} // namespace zanth
