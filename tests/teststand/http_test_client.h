#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPair>
#include <QTcpSocket>
#include <QUrl>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace teststandtest {

struct HttpResult {
    int status = 0; // 0: no status line seen
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    bool timedOut = false;
    QByteArray body;
    QList<QNetworkReply::RawHeaderPair> headers;
    qint64 elapsedMs = 0;

    QByteArray header(const QByteArray& name) const;
};

using RawHeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request through QNetworkAccessManager, waited for in a local event loop (so an in-process
// server on the same thread keeps serving).
HttpResult fetch(QNetworkAccessManager& network, const QByteArray& verb, const QUrl& url,
                 const QByteArray& body = {}, const RawHeaderList& headers = {});

struct RawResponse {
    int status = 0;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::optional<std::string> header(std::string_view name) const;
};

// Plain bytes over one TCP connection, blocking: only for a server in another process.
class RawConnection {
public:
    explicit RawConnection(quint16 port);
    bool isConnected() const;
    bool send(std::string_view bytes);
    // One response framed by Content-Length; nothing if the connection closed or timed out first.
    std::optional<RawResponse> readResponse(int timeoutMs = 5000);
    // True when the server closed the connection within the time.
    bool waitForClose(int timeoutMs = 5000);
    // Every byte not read yet, up to the server's close; nothing when it stays open that long.
    std::optional<std::string> readUntilClose(int timeoutMs = 5000);

private:
    QTcpSocket socket_;
    std::string buffer_;
};

} // namespace teststandtest
