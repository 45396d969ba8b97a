#pragma once

#include "matrix_api_types.h"

#include "zanth_common/services/network/http_types.h"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <QCoroTask>
#include <QUrl>

#include <functional>
#include <optional>

namespace zanth {

// The homeserver client: the base address (Settings.baseMatrixUri), the bearer token and the
// messenger's HTTP client, with the server's own endpoints. Every request follows one pattern: the
// path joined to the base, "authorization" and "content-type" headers, the JSON body; a status
// other than 200 goes to unexpectedResponse; the body decodes as JSON.
class MatrixApiExt {
public:
    using Sender = std::function<QCoro::Task<HttpReply>(HttpRequest request)>;

    MatrixApiExt(QUrl baseUri, QString token, Sender sender);

    const QUrl& baseUri() const { return m_baseUri; }
    void setBaseUri(QUrl baseUri) { m_baseUri = std::move(baseUri); }
    const QString& token() const { return m_token; }
    void setToken(QString token) { m_token = std::move(token); }

    struct Call {
        QByteArray method = "GET";
        QString path; // segments already percent-encoded
        QueryParameters query;
        std::optional<boost::json::value> body;
        // Without "authorization" and "content-type" (the directory look-ups).
        bool bare = false;
    };
    // Transport failures (no reply) pass as HttpClientException; a reply other than 200 raises through
    // unexpectedResponse; a body that is not JSON raises MatrixDecodeError.
    QCoro::Task<boost::json::value> send(Call call);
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
    // GET _matrix/client/api/v1/services/serviceChannel: the service account's id; an M_UNKNOWN
    // Matrix error when the server lists none.
    QCoro::Task<QString> getServiceChannelId();

private:
    QUrl m_baseUri;
    QString m_token;
    Sender m_sender;
};

} // namespace zanth
