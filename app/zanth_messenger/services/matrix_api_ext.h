#pragma once

#include "matrix_api_types.h"
#include "messenger_reply_types.h"

#include "zanth_common/services/network/http_types.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <QCoroTask>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace zanth {

// The TURN servers the homeserver hands out; "ttl" in seconds.
struct TurnServerCredentials {
    QString username;
    QString password;
    QStringList uris;
    std::int64_t ttl = 0;
};

// The homeserver client: the base address (Settings.baseMatrixUri), the bearer token and the
// messenger's HTTP client, with the server's own endpoints. Every request follows one pattern: the
// path joined to the base, "authorization" and "content-type" headers, the JSON body; a status
// other than 200 goes to unexpectedResponse; the body decodes as JSON.
class MatrixApiExt {
public:
    using Sender = std::function<QCoro::Task<HttpReply>(HttpRequest request)>;

    MatrixApiExt(QUrl baseUri, QString token, Sender sender);

    const QUrl& baseUri() const { return m_baseUri; }
    void setBaseUri(QUrl baseUri);
    const QString& token() const { return m_token; }
    void setToken(QString token);

    struct Call {
        QByteArray method = "GET";
        QString path; // segments already percent-encoded
        QueryParameters query;
        std::optional<boost::json::value> body;
        // Without "authorization" and "content-type" (the directory look-ups).
        bool bare = false;
        // Bytes sent as they are under this content type, in place of a JSON body.
        std::optional<QByteArray> rawBody = std::nullopt;
        QString contentType = QString();
        // The reply's bytes come back undecoded (sendForBytes of a big JSON reply).
        bool keepReplyBytes = false;
    };
    // Transport failures (no reply) pass as HttpClientException; a reply other than 200 raises through
    // unexpectedResponse; a body that is not JSON raises MatrixDecodeError.
    QCoro::Task<boost::json::value> send(Call call);
    // The reply's bytes as they came, for a reply that is no JSON (media).
    QCoro::Task<QByteArray> sendForBytes(Call call);
    // The same, and parseException unless the reply is a JSON object.
    QCoro::Task<boost::json::object> sendForObject(Call call);

    // A 4xx reply with a JSON object: MatrixExceptionExt with the sent request's "x-request-id"; a 4xx
    // body that does not decode: MatrixDecodeError; anything else: MatrixHttpError.
    [[noreturn]] static void unexpectedResponse(const HttpReply& reply);

    // GET _matrix/client/r0/account/whoami.
    QCoro::Task<WhoAmIResponse> getWhoAmI();
    // POST _matrix/client/v3/logout/all.
    QCoro::Task<void> logoutAll();
    // GET _matrix/client/api/v1/config (the server's own).
    QCoro::Task<MatrixSettings> getMatrixSettings();
    // PUT _matrix/client/r0/rooms/send/{eventType}/{txnId} with the content and "rooms" (the server's
    // own multi-room send); the reply's "event_ids".
    QCoro::Task<QStringList> sendContentToRooms(boost::json::object content, QStringList roomIds,
                                                QString eventType = QStringLiteral("m.room.message"));
    // PUT _matrix/client/r0/rooms/{roomId}/send/m.reaction/{txnId}; the new reaction's id, if any.
    QCoro::Task<std::optional<QString>> sendReaction(QString eventId, QString key, QString roomId,
                                                     QString txnId);
    // PUT .../rooms/{roomId}/send/m.event.updated/{uuid}: the notice that the event changed.
    QCoro::Task<void> sendEventUpdated(QString eventId, QString roomId);
    // The forward content of the event to every room, under the event's own type.
    QCoro::Task<QStringList> forwardMessage(const messenger::Event& event, QStringList roomIds);
    // GET _matrix/client/r0/rooms/{roomId}/event/{eventId}.
    QCoro::Task<messenger::Event> getSingleEventByRoomId(QString roomId, QString eventId);
    // GET _matrix/client/v1/rooms/{roomId}/relations/{eventId}/{relType}/{eventType}.
    QCoro::Task<RelationsEventsResponse> fetchRelations(bool backwards, QString eventType,
                                                        std::optional<QString> from, std::int64_t limit,
                                                        QString eventId, QString relType, QString roomId);
    // GET _matrix/client/r0/rooms/{roomId}/content/{kind} (the server's own): a list of events.
    QCoro::Task<QList<messenger::Event>> fetchAttachedContent(std::int64_t from, QString roomId,
                                                              AttachedContentType kind);
    // POST _matrix/client/v3/user_directory/search with the organisation filter when one is given.
    QCoro::Task<MessengerSearchUsersResponse> searchUsers(QString searchTerm, std::optional<QString> branch,
                                                          std::optional<QString> department,
                                                          std::optional<QString> title);
    // POST _matrix/media/v3/upload?filename=…; the reply's "content_uri".
    QCoro::Task<QUrl> uploadMedia(QByteArray bytes, QString fileName, QString contentType);
    // GET _matrix/client/api/v1/services/serviceChannel: the service account's id; an M_UNKNOWN
    // Matrix error when the server lists none.
    QCoro::Task<QString> getServiceChannelId();
    // PUT _matrix/client/v3/rooms/{roomId}/send/{eventType}/{txnId}; the new event's id.
    QCoro::Task<std::optional<QString>> sendEvent(QString roomId, QString eventType, QString txnId,
                                                  boost::json::object content);
    // GET _matrix/client/v3/voip/turnServer; a reply without its four keys raises MatrixDecodeError.
    QCoro::Task<TurnServerCredentials> getTurnServer();

private:
    HttpRequest requestOf(Call call) const;
    // The reply a failed exchange carries; rethrows the failure when there is none. Only inside its
    // catch block.
    static HttpReply replyOfFailure(const HttpClientException& e);
    // The body of a reply of status 200 as JSON; any other status raises through unexpectedResponse.
    static boost::json::value bodyOf(HttpReply& reply);

    QUrl m_baseUri;
    QString m_root; // matrixRoot(m_baseUri), worked out once per address
    QString m_token;
    QString m_authorization; // "Bearer " and the token, worked out once per token
    Sender m_sender;
};

} // namespace zanth
