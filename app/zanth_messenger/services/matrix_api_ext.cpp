#include "matrix_api_ext.h"

#include "matrix_exception_ext.h"
#include "matrix_paths.h"

#include "zanth_messenger/models/content_formats.h"
#include "zanth_messenger/models/transaction_id.h"

#include "zanth_common/utils/json.h"
#include "zanth_common/utils/json_parse.h"

#include <boost/json/parse.hpp>


namespace zanth {

namespace {

std::optional<boost::json::value> decode(const QByteArray& body, std::string& reason) {
    boost::system::error_code error;
    boost::json::value parsed =
        zanth::json::parseText(std::string_view(body.constData(), static_cast<std::size_t>(body.size())), error);
    if (error) {
        reason = error.message();
        return std::nullopt;
    }
    return parsed;
}

} // namespace

MatrixApiExt::MatrixApiExt(QUrl baseUri, QString token, Sender sender)
    : m_baseUri(std::move(baseUri)), m_root(matrixRoot(m_baseUri)), m_token(std::move(token)),
      m_authorization(QStringLiteral("Bearer ") + m_token), m_sender(std::move(sender)) {}

void MatrixApiExt::setToken(QString token) {
    m_token = std::move(token);
    m_authorization = QStringLiteral("Bearer ") + m_token;
}

void MatrixApiExt::setBaseUri(QUrl baseUri) {
    m_baseUri = std::move(baseUri);
    m_root = matrixRoot(m_baseUri);
}

void MatrixApiExt::unexpectedResponse(const HttpReply& reply) {
    if (reply.statusCode >= 400 && reply.statusCode <= 499) {
        std::string reason;
        const std::optional<boost::json::value> body = decode(reply.rawBody, reason);
        if (!body)
            throw MatrixDecodeError(reason);
        if (body->is_object())
            throw MatrixExceptionExt(body->get_object(),
                                     headers::find(reply.request.headers, QStringLiteral("x-request-id")));
    }
    throw MatrixHttpError();
}

HttpRequest MatrixApiExt::requestOf(Call call) const {
    HttpRequest request;
    request.method = std::move(call.method);
    request.url = joinMatrixRoot(m_root, call.path);
    request.queryParameters = std::move(call.query);
    request.keepReplyBytes = call.keepReplyBytes;
    if (!call.bare)
        request.headers = {{QStringLiteral("authorization"), m_authorization},
                           {QStringLiteral("content-type"),
                            call.rawBody ? std::move(call.contentType) : QStringLiteral("application/json")}};
    // A JSON body goes as raw UTF-8, so the transport cannot rewrite it.
    if (call.rawBody)
        request.raw = std::move(*call.rawBody);
    else if (call.body)
        request.raw = json::serialize(*call.body).toUtf8();
    return request;
}

HttpReply MatrixApiExt::replyOfFailure(const HttpClientException& e) {
    // A reply that came back is the client's to judge; only a failed exchange passes as it is.
    if (!e.failure().reply)
        throw;
    return *e.failure().reply;
}

boost::json::value MatrixApiExt::bodyOf(HttpReply& reply) {
    if (reply.statusCode != 200)
        unexpectedResponse(reply);
    // A reply the transport read as JSON already is not parsed a second time.
    if (reply.json)
        return std::move(*reply.json);
    std::string reason;
    std::optional<boost::json::value> parsed = decode(reply.rawBody, reason);
    if (!parsed)
        throw MatrixDecodeError(reason);
    return std::move(*parsed);
}

// send, sendForObject and sendForBytes each await the sender themselves: a coroutine between them and
// the sender costs a frame and a move of the whole reply on every request.

QCoro::Task<QByteArray> MatrixApiExt::sendForBytes(Call call) {
    HttpReply reply;
    try {
        auto sending = m_sender(requestOf(std::move(call)));
        reply = co_await std::move(sending);
    } catch (const HttpClientException& e) {
        reply = replyOfFailure(e);
    }
    if (reply.statusCode != 200)
        unexpectedResponse(reply);
    co_return std::move(reply.rawBody);
}

QCoro::Task<boost::json::value> MatrixApiExt::send(Call call) {
    HttpReply reply;
    try {
        auto sending = m_sender(requestOf(std::move(call)));
        reply = co_await std::move(sending);
    } catch (const HttpClientException& e) {
        reply = replyOfFailure(e);
    }
    co_return bodyOf(reply);
}

QCoro::Task<boost::json::object> MatrixApiExt::sendForObject(Call call) {
    HttpReply reply;
    try {
        auto sending = m_sender(requestOf(std::move(call)));
        reply = co_await std::move(sending);
    } catch (const HttpClientException& e) {
        reply = replyOfFailure(e);
    }
    boost::json::value body = bodyOf(reply);
    if (!body.is_object())
        throw parseException();
    co_return std::move(body.get_object());
}

QCoro::Task<WhoAmIResponse> MatrixApiExt::getWhoAmI() {
    auto sending =
        sendForObject({"GET", QStringLiteral("_matrix/client/r0/account/whoami"), {}, std::nullopt});
    const boost::json::object reply = co_await std::move(sending);
    co_return WhoAmIResponse::fromJson(reply);
}

QCoro::Task<void> MatrixApiExt::logoutAll() {
    auto sending = send({"POST", QStringLiteral("_matrix/client/v3/logout/all"), {}, boost::json::object()});
    co_await std::move(sending);
}

QCoro::Task<MatrixSettings> MatrixApiExt::getMatrixSettings() {
    auto sending = sendForObject({"GET", QStringLiteral("_matrix/client/api/v1/config"), {}, std::nullopt});
    const boost::json::object reply = co_await std::move(sending);
    co_return MatrixSettings::fromJson(reply);
}

namespace {

QString jsonText(const boost::json::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}


} // namespace

QCoro::Task<QStringList> MatrixApiExt::sendContentToRooms(boost::json::object content, QStringList roomIds,
                                                          QString eventType) {
    boost::json::array rooms;
    for (const QString& id : roomIds)
        rooms.emplace_back(id.toStdString());
    content["rooms"] = std::move(rooms);
    const QString path = QStringLiteral("_matrix/client/r0/rooms/send/") + pathSegment(eventType) +
                         QLatin1Char('/') + pathSegment(messenger::generateUniqueTransactionId());
    auto sending = sendForObject({"PUT", path, {}, std::move(content)});
    const boost::json::object reply = co_await std::move(sending);
    QStringList ids;
    if (const auto* list = reply.if_contains("event_ids"); list && list->is_array()) {
        for (const auto& id : list->get_array()) {
            if (id.is_string())
                ids << jsonText(id.get_string());
        }
    }
    co_return ids;
}

QCoro::Task<std::optional<QString>> MatrixApiExt::sendReaction(QString eventId, QString key, QString roomId,
                                                               QString txnId) {
    const QString path = QStringLiteral("_matrix/client/r0/rooms/") + pathSegment(roomId) +
                         QStringLiteral("/send/m.reaction/") + pathSegment(txnId);
    boost::json::object content{{"m.relates_to", boost::json::object{{"rel_type", "m.annotation"},
                                                                     {"event_id", eventId.toStdString()},
                                                                     {"key", key.toStdString()}}}};
    auto sending = sendForObject({"PUT", path, {}, std::move(content)});
    const boost::json::object reply = co_await std::move(sending);
    const auto* id = reply.if_contains("event_id");
    if (!id || !id->is_string())
        co_return std::nullopt;
    co_return jsonText(id->get_string());
}

QCoro::Task<QString> MatrixApiExt::getServiceChannelId() {
    auto sending = sendForObject(
        {"GET", QStringLiteral("_matrix/client/api/v1/services/serviceChannel"), {}, std::nullopt});
    const boost::json::object reply = co_await std::move(sending);
    const auto* users = reply.if_contains("users");
    if (users && users->is_array() && !users->get_array().empty() && users->get_array().front().is_string())
        co_return jsonText(users->get_array().front().get_string());
    throw MatrixException(boost::json::object{{"errcode", "M_UNKNOWN"},
                                              {"error", "Не удалось получить сервисных пользователей"}});
}

namespace {

QString clientRoomPath(const char* version, const QString& roomId, const QString& rest) {
    return QStringLiteral("_matrix/client/") + QLatin1String(version) + QStringLiteral("/rooms/") +
           pathSegment(roomId) + rest;
}

std::string lowerUtf8(const QString& text) {
    return text.toLower().toStdString();
}

} // namespace

QCoro::Task<void> MatrixApiExt::sendEventUpdated(QString eventId, QString roomId) {
    const QString path = clientRoomPath("v3", roomId,
                                        QStringLiteral("/send/m.event.updated/") +
                                            pathSegment(messenger::generateUniqueTransactionId()));
    auto sending = send({"PUT", path, {}, messenger::threadStatusChangedContent(eventId)});
    co_await std::move(sending);
}

QCoro::Task<QStringList> MatrixApiExt::forwardMessage(const messenger::Event& event, QStringList roomIds) {
    boost::json::object content{{"msgtype", "m.forward_message"},
                                {"body", event.dataForForwardMessage().toStdString()}};
    return sendContentToRooms(std::move(content), std::move(roomIds), event.type());
}

QCoro::Task<messenger::Event> MatrixApiExt::getSingleEventByRoomId(QString roomId, QString eventId) {
    auto reading =
        sendForObject({"GET",
                       clientRoomPath("r0", roomId, QStringLiteral("/event/") + pathSegment(eventId)),
                       {},
                       std::nullopt});
    const boost::json::object reply = co_await std::move(reading);
    co_return messenger::Event::fromJson(reply);
}

QCoro::Task<RelationsEventsResponse> MatrixApiExt::fetchRelations(bool backwards, QString eventType,
                                                                  std::optional<QString> from,
                                                                  std::int64_t limit, QString eventId,
                                                                  QString relType, QString roomId) {
    QueryParameters query;
    if (from)
        query.append({QStringLiteral("from"), *from});
    query.append({QStringLiteral("dir"), backwards ? QStringLiteral("b") : QStringLiteral("f")});
    query.append({QStringLiteral("limit"), QString::number(limit)});
    const QString path =
        clientRoomPath("v1", roomId,
                       QStringLiteral("/relations/") + pathSegment(eventId) + QLatin1Char('/') +
                           pathSegment(relType) + QLatin1Char('/') + pathSegment(eventType));
    auto reading = sendForObject({"GET", path, std::move(query), std::nullopt});
    const boost::json::object reply = co_await std::move(reading);
    co_return RelationsEventsResponse::fromJson(reply);
}

QCoro::Task<QList<messenger::Event>> MatrixApiExt::fetchAttachedContent(std::int64_t from, QString roomId,
                                                                        AttachedContentType kind) {
    auto reading = send(
        {"GET",
         clientRoomPath("r0", roomId, QStringLiteral("/content/") + attachedContentPath(kind)),
         {{QStringLiteral("from"), QString::number(from)}, {QStringLiteral("limit"), QStringLiteral("30")}},
         std::nullopt});
    const boost::json::value reply = co_await std::move(reading);
    if (!reply.is_array())
        throw parseException();
    QList<messenger::Event> events;
    for (const auto& item : reply.get_array()) {
        if (item.is_object())
            events << messenger::Event::fromJson(item.get_object(), roomId);
    }
    co_return events;
}

QCoro::Task<MessengerSearchUsersResponse> MatrixApiExt::searchUsers(QString searchTerm,
                                                                    std::optional<QString> branch,
                                                                    std::optional<QString> department,
                                                                    std::optional<QString> title) {
    boost::json::object body;
    body["limit"] = 100;
    body["search_term"] = lowerUtf8(searchTerm);
    if (branch || department || title) {
        boost::json::object filter;
        if (branch)
            filter["regional_unit"] = lowerUtf8(*branch);
        if (department)
            filter["usual_unit"] = lowerUtf8(*department);
        if (title)
            filter["title"] = lowerUtf8(*title);
        body["filter"] = std::move(filter);
    }
    auto searching = sendForObject(
        {"POST", QStringLiteral("_matrix/client/v3/user_directory/search"), {}, std::move(body)});
    const boost::json::object reply = co_await std::move(searching);
    co_return MessengerSearchUsersResponse::fromJson(reply);
}

QCoro::Task<QUrl> MatrixApiExt::uploadMedia(QByteArray bytes, QString fileName, QString contentType) {
    Call call{"POST",
              QStringLiteral("_matrix/media/v3/upload"),
              {{QStringLiteral("filename"), fileName}},
              std::nullopt};
    call.rawBody = std::move(bytes);
    call.contentType = std::move(contentType);
    auto uploading = sendForObject(std::move(call));
    const boost::json::object reply = co_await std::move(uploading);
    const auto* uri = reply.if_contains("content_uri");
    if (!uri || !uri->is_string())
        throw std::runtime_error("the upload reply has no content_uri");
    co_return QUrl(jsonText(uri->get_string()));
}

} // namespace zanth
