// The homeserver requests of calls: the event send and the TURN servers.
#include "matrix_api_ext.h"
#include "matrix_exception_ext.h"
#include "matrix_paths.h"

#include "zanth_common/utils/json.h"

namespace zanth {

QCoro::Task<std::optional<QString>> MatrixApiExt::sendEvent(QString roomId, QString eventType, QString txnId,
                                                            boost::json::object content) {
    const QString path = QStringLiteral("_matrix/client/v3/rooms/") + pathSegment(roomId) + QStringLiteral("/send/") +
                         pathSegment(eventType) + QLatin1Char('/') + pathSegment(txnId);
    auto sending = sendForObject({"PUT", path, {}, std::move(content)});
    const boost::json::object reply = co_await std::move(sending);
    const auto* id = reply.if_contains("event_id");
    if (!id || !id->is_string())
        co_return std::nullopt;
    co_return json::toQString(id->get_string());
}

QCoro::Task<TurnServerCredentials> MatrixApiExt::getTurnServer() {
    auto sending = sendForObject({"GET", QStringLiteral("_matrix/client/v3/voip/turnServer"), {}, std::nullopt});
    const boost::json::object reply = co_await std::move(sending);
    const auto* username = reply.if_contains("username");
    const auto* password = reply.if_contains("password");
    const auto* uris = reply.if_contains("uris");
    const auto* ttl = reply.if_contains("ttl");
    if (!username || !username->is_string() || !password || !password->is_string() || !uris || !uris->is_array() ||
        !ttl || !(ttl->is_int64() || ttl->is_uint64()))
        throw MatrixDecodeError("the TURN reply lacks username, password, uris or ttl");
    TurnServerCredentials credentials;
    credentials.username = json::toQString(username->get_string());
    credentials.password = json::toQString(password->get_string());
    for (const auto& uri : uris->get_array()) {
        if (!uri.is_string())
            throw MatrixDecodeError("a TURN uri is not text");
        credentials.uris << json::toQString(uri.get_string());
    }
    credentials.ttl = ttl->is_int64() ? ttl->get_int64() : std::int64_t(ttl->get_uint64());
    co_return credentials;
}

} // namespace zanth
