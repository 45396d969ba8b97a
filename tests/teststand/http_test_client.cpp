/*
 * Gives tests two ways to speak HTTP. fetch() sends one request through QNetworkAccessManager and
 * gathers the finished or aborted reply into an HttpResult. RawConnection blocks on a QTcpSocket
 * instead, so a test chooses the exact bytes and the moment they are sent. Its buffer_ joins
 * successive reads: readResponse() cuts one response off the front and leaves the rest for the
 * next call, and readUntilClose() hands out all that remains.
 */
#include "http_test_client.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>
#include <utility>

namespace teststandtest {

namespace {

constexpr int kFetchTimeoutMs = 10000;

// Compares by explicit sizes, so the views need no terminating null; "content-length" equals
// "Content-Length".
bool sameName(std::string_view a, std::string_view b) {
    return QByteArray(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QByteArray(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

} // namespace

QByteArray HttpResult::header(const QByteArray& name) const {
    // The first match wins. A missing header and one with an empty value both come back as an
    // empty array.
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

HttpResult fetch(QNetworkAccessManager& network, const QByteArray& verb, const QUrl& url,
                 const QByteArray& body, const RawHeaderList& headers) {
    QNetworkRequest request(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QElapsedTimer clock;
    clock.start();
    // Qt expects a body after a custom "HEAD", so that one goes through head().
    const std::unique_ptr<QNetworkReply> reply(
        verb == "HEAD" ? network.head(request) : network.sendCustomRequest(request, verb, body));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is the timer's context object, so a timer still pending when fetch() returns dies
    // with the loop.
    QTimer::singleShot(kFetchTimeoutMs, &loop, &QEventLoop::quit);
    // For a reply that has already finished, quit() would have had no running loop to stop, and
    // exec() would then wait for the timer.
    if (!reply->isFinished())
        loop.exec();
    HttpResult result;
    result.elapsedMs = clock.elapsed();
    // The reply's own state decides, not which signal ended the loop. The time is taken first, so
    // abort() is not counted in it.
    if (!reply->isFinished()) {
        result.timedOut = true;
        reply->abort();
    }
    // Without a status line the attribute is an invalid QVariant, which toInt() turns into 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = reply->error();
    result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    return result;
}

std::optional<std::string> RawResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (sameName(key, name))
            return value;
    }
    return std::nullopt;
}

RawConnection::RawConnection(quint16 port) {
    // The outcome of the wait is not returned here; isConnected() tells whether it worked.
    socket_.connectToHost(QHostAddress::LocalHost, port);
    socket_.waitForConnected(5000);
}

bool RawConnection::isConnected() const {
    return socket_.state() == QAbstractSocket::ConnectedState;
}

bool RawConnection::send(std::string_view bytes) {
    if (socket_.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        return false;
    // write() only queues the bytes, so this waits until the socket has passed them on. The 5000
    // ms apply to each wait, not to the whole send.
    while (socket_.bytesToWrite() > 0) {
        if (!socket_.waitForBytesWritten(5000))
            return false;
    }
    return true;
}

std::optional<RawResponse> RawConnection::readResponse(int timeoutMs) {
    // One deadline covers head and body together. Bytes that have already arrived are still taken
    // after it has expired.
    const QDeadlineTimer deadline(timeoutMs);
    const auto fill = [&]() {
        if (socket_.bytesAvailable() == 0 &&
            (deadline.hasExpired() || !socket_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))))
            return false;
        buffer_ += socket_.readAll().toStdString();
        return true;
    };
    std::size_t headEnd = std::string::npos;
    while ((headEnd = buffer_.find("\r\n\r\n")) == std::string::npos) {
        if (!fill())
            return std::nullopt;
    }
    RawResponse response;
    const std::string head = buffer_.substr(0, headEnd);
    std::size_t lineEnd = head.find("\r\n");
    const std::string statusLine = head.substr(0, lineEnd);
    // Nine characters of "HTTP/1.1 " and three of status make 12, which keeps substr(9, 3) in
    // range: "HTTP/1.1 200 OK" gives 200.
    if (statusLine.size() < 12 || !statusLine.starts_with("HTTP/1.1 "))
        return std::nullopt;
    response.status = std::stoi(statusLine.substr(9, 3));
    // The head was cut before its blank line, so the last header has no line break after it;
    // find() then gives npos, which takes the rest and ends the loop.
    while (lineEnd != std::string::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line =
            head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            // For an empty value such as "X:" the search gives npos; min() turns that into the
            // line's size, so substr() returns "" instead of throwing.
            const std::size_t valueStart = std::min(line.find_first_not_of(' ', colon + 1), line.size());
            response.headers.emplace_back(line.substr(0, colon), line.substr(valueStart));
        }
    }
    const std::size_t length = std::stoul(response.header("Content-Length").value_or("0"));
    const std::size_t bodyStart = headEnd + 4;
    while (buffer_.size() < bodyStart + length) {
        if (!fill())
            return std::nullopt;
    }
    response.body = buffer_.substr(bodyStart, length);
    // Only a complete response is removed. After a timeout the partial bytes stay in buffer_, and
    // a later call starts again from the same head.
    buffer_.erase(0, bodyStart + length);
    return response;
}

bool RawConnection::waitForClose(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (socket_.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        // These bytes are dropped, not added to buffer_, so later reads cannot return them.
        socket_.readAll();
        socket_.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
    }
    return socket_.state() != QAbstractSocket::ConnectedState;
}

std::optional<std::string> RawConnection::readUntilClose(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (socket_.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        buffer_ += socket_.readAll().toStdString();
        socket_.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
    }
    // On a timeout the bytes gathered so far stay in buffer_ for a later call.
    if (socket_.state() == QAbstractSocket::ConnectedState)
        return std::nullopt;
    // Picks up bytes that arrived together with the close, after the loop's last read.
    buffer_ += socket_.readAll().toStdString();
    return std::exchange(buffer_, std::string());
}

} // namespace teststandtest
