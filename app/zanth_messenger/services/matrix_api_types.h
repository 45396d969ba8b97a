#pragma once

#include <boost/json/object.hpp>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace zanth {

// The server's own messenger settings.
struct MatrixSettings {
    QStringList fileNamesWhitelist;
    std::int64_t redactionTimeoutMs = 900000;

    // Throws std::invalid_argument when a member has the wrong type ("max_upload_size" must be a
    // whole number when present).
    static MatrixSettings fromJson(const boost::json::object& json);
};

// The signed-in Matrix user.
struct WhoAmIResponse {
    QString userId;
    // One of "base", "VIP", "serviceVA", "serviceChannel", "serviceOther"; "base" when the reply
    // has none or another.
    QString userType = QStringLiteral("base");

    // The part after the last ":" (the whole id without one).
    QString serverId() const;
    bool isValidData() const { return !userId.isEmpty() && !serverId().isEmpty(); }

    static WhoAmIResponse fromJson(const boost::json::object& json);
};

// The answer of the invite-link check.
struct CheckLinkResponse {
    QString roomId;
    QString roomName;
    std::optional<QString> topic;
    std::optional<QString> imgUrl;
    std::optional<QString> creatorId;
    std::optional<std::int64_t> expireTsMillis;

    // Only a link with an expiry in the past has expired.
    bool isExpired(std::int64_t nowMs) const { return expireTsMillis && *expireTsMillis < nowMs; }
    static CheckLinkResponse fromJson(const boost::json::object& json);
};

} // namespace zanth
