/*
 * Serves HTTP on the loopback interface and can delay, drop, cut short or withhold replies on
 * request. Each accepted socket gets a connection object that feeds bytes to a parser, hands one
 * request at a time to the shared handler and writes what comes back through a Responder. The
 * handler may answer at once or later; a serial number ties each answer to its request, and
 * further input waits in the parser until then. Delayed replies of all connections sit in one
 * process-wide list without a lock, so everything here has to run on one thread.
 */
#include "http_server.h"

#include "request_parser.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include <sys/socket.h>

namespace teststand {

// Debug messages are off by default, since the category starts at warning level; logging rules can
// turn them on.
Q_LOGGING_CATEGORY(lcHttp, "lumo.teststand.http", QtWarningMsg)

namespace Internal {

// How long a half-closed connection goes on reading before it is aborted.
constexpr int kDrainAfterCloseMs = 2000;

// One client connection, which owns its socket and deletes itself when the socket disconnects or
// the close is finished.
class HttpConnection : public QObject {
public:
    HttpConnection(QTcpSocket* socket, std::int64_t id, const HttpServer::Handler& handler, QObject* parent);

    void deliver(std::uint64_t serial, Reply reply);

private:
    void readIncoming();
    void processBuffer();
    void writeReply(const Reply& reply);
    void closeGracefully();
    void shutDownWriting();

    QTcpSocket* socket_ = nullptr;
    std::int64_t id_ = 0;
    // Refers to the server's own handler, so a connection must not outlive the server.
    const HttpServer::Handler& handler_;
    RequestParser parser_;
    // Number of the latest request. deliver() compares it, so an answer to an earlier request is
    // ignored.
    std::uint64_t serial_ = 0;
    // Set from the moment a request goes to the handler until its reply is taken for writing,
    // delay included. No further request is parsed meanwhile, which keeps replies in request
    // order.
    bool busy_ = false;
    // True while the loop in processBuffer() runs, so a nested call returns at once instead of
    // starting a second loop.
    bool processing_ = false;
    // Set once and never cleared: no more requests are parsed and no more replies accepted.
    bool closing_ = false;
    // This and the next two fields describe the current request; writeReply() reads them to frame
    // its answer.
    bool keepAlive_ = true;
    bool headRequest_ = false;
    int versionMinor_ = 1;
    std::shared_ptr<ResponderState> current_;
};

// Links a Responder to its request. The connection pointer turns null when the connection is
// deleted, so a late answer then goes nowhere, and answered lets only the first send() through.
struct ResponderState {
    QPointer<HttpConnection> connection;
    std::uint64_t serial = 0;
    bool answered = false;
};

// The replies waiting out their delay, of every connection: releaseDelayedReplies() sends them at
// once. An entry goes when its timer fires; one whose connection went is skipped.
struct Delayed {
    QPointer<HttpConnection> connection;
    std::uint64_t serial = 0;
    Reply reply;
    QPointer<QTimer> timer;
};
std::vector<std::shared_ptr<Delayed>>& delayedReplies() {
    static std::vector<std::shared_ptr<Delayed>> waiting;
    return waiting;
}
// Takes the entry off the list and stops its timer. The timer is deleted later, not here, because
// this also runs inside that timer's own timeout slot.
void forget(const std::shared_ptr<Delayed>& entry) {
    auto& waiting = delayedReplies();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), entry), waiting.end());
    if (entry->timer) {
        entry->timer->stop();
        entry->timer->deleteLater();
    }
}

namespace {

// Looks for a whole item in a comma-separated list, ignoring case and surrounding blanks:
// "Keep-Alive, Upgrade" contains "upgrade" but not "up".
bool hasToken(std::string_view list, std::string_view token) {
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string_view item = list.substr(start, end - start);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\t'))
            item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\t'))
            item.remove_suffix(1);
        if (equalsIgnoreCase(item, token))
            return true;
        start = end + 1;
    }
    return false;
}

// HTTP/1.0 closes unless the client asks to keep the connection; later minor versions keep it
// unless the client asks to close.
bool wantsKeepAlive(const Request& request) {
    const std::string connection = request.header("Connection").value_or(std::string());
    if (request.versionMinor == 0)
        return hasToken(connection, "keep-alive");
    return !hasToken(connection, "close");
}

// A line break inside a name or value would end the header line early and turn the rest into
// further headers or body.
bool isSafeHeaderText(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos && text.find('\0') == std::string_view::npos;
}

// HTTP gives these statuses no body, so writeReply() sends neither a length nor any body bytes for
// them.
bool statusHasNoBody(int status) {
    return (status >= 100 && status < 200) || status == 204 || status == 304;
}

} // namespace

HttpConnection::HttpConnection(QTcpSocket* socket, std::int64_t id, const HttpServer::Handler& handler,
                               QObject* parent)
    : QObject(parent), socket_(socket), id_(id), handler_(handler) {
    // The socket starts as a child of the QTcpServer; taking it over makes it live and die with
    // this connection.
    socket_->setParent(this);
    connect(socket_, &QTcpSocket::readyRead, this, &HttpConnection::readIncoming);
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        closing_ = true;
        deleteLater();
    });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error != QAbstractSocket::RemoteHostClosedError)
            qCDebug(lcHttp) << "connection" << id_ << "error" << socket_->errorString();
    });
    // Bytes that came before the connect above may not raise readyRead again. The zero timer reads
    // them from the event loop, so the handler never runs inside this constructor.
    if (socket_->bytesAvailable() > 0)
        QTimer::singleShot(0, this, &HttpConnection::readIncoming);
}

void HttpConnection::readIncoming() {
    // Reads even while closing, as the drain after a half-close depends on input being taken and
    // thrown away.
    const QByteArray bytes = socket_->readAll();
    if (closing_)
        return;
    parser_.append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    processBuffer();
}

void HttpConnection::processBuffer() {
    if (processing_)
        return;
    processing_ = true;
    while (!busy_ && !closing_) {
        const RequestParser::Status status = parser_.next();
        if (status == RequestParser::Status::NeedMore) {
            // A client may hold its body back until it sees this interim response, so without it
            // both sides would wait.
            if (parser_.takeContinueRequest())
                socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
            break;
        }
        if (status == RequestParser::Status::Failed) {
            // After a parse failure the start of the next request is unknown, so the connection
            // ends. The fields are reset because they may still describe an earlier request; a
            // leftover HEAD flag would suppress the error body.
            keepAlive_ = false;
            headRequest_ = false;
            versionMinor_ = 1;
            writeReply(Reply::error(parser_.errorStatus(), parser_.errorMessage()));
            closeGracefully();
            break;
        }
        Request request = parser_.takeRequest();
        request.connectionId = id_;
        request.receivedMs = QDateTime::currentMSecsSinceEpoch();
        // Busy and the new serial must be set before the handler runs, since it may answer
        // synchronously and deliver() ignores a reply when not busy.
        busy_ = true;
        keepAlive_ = wantsKeepAlive(request);
        headRequest_ = request.method == "HEAD";
        versionMinor_ = request.versionMinor;
        current_ = std::make_shared<ResponderState>();
        current_->connection = this;
        current_->serial = ++serial_;
        const Responder responder(current_);
        // If the handler answered before it threw, the 500 is dropped, because send() acts only
        // once.
        try {
            handler_(std::move(request), responder);
        } catch (const std::exception& error) {
            responder.send(Reply::error(500, std::string("handler failed: ") + error.what()));
        } catch (...) {
            responder.send(Reply::error(500, "handler failed"));
        }
    }
    processing_ = false;
}

void HttpConnection::deliver(std::uint64_t serial, Reply reply) {
    if (serial != serial_ || !busy_ || closing_)
        return;
    // The delay is cleared in the stored copy, so the second deliver() call sends it instead of
    // waiting again. The fault is kept and takes effect after the delay.
    if (reply.delayMs > 0) {
        const int delayMs = reply.delayMs;
        reply.delayMs = 0;
        auto entry = std::make_shared<Delayed>(Delayed{this, serial, reply, new QTimer(this)});
        entry->timer->setSingleShot(true);
        // Never early: a caller counts on the whole delay.
        entry->timer->setTimerType(Qt::PreciseTimer);
        connect(entry->timer, &QTimer::timeout, this, [this, entry] {
            forget(entry);
            deliver(entry->serial, entry->reply);
        });
        delayedReplies().push_back(entry);
        entry->timer->start(delayMs);
        return;
    }
    // Never answered: the connection stays busy until the client gives up.
    if (reply.fault == Fault::Hang)
        return;
    busy_ = false;
    current_.reset();
    if (reply.fault == Fault::Drop) {
        closeGracefully();
        return;
    }
    // Must come before writeReply(), which discards the handler's Connection header and writes its
    // own from keepAlive_.
    if (reply.header("Connection") && hasToken(*reply.header("Connection"), "close"))
        keepAlive_ = false;
    writeReply(reply);
    if (reply.fault == Fault::Partial || !keepAlive_) {
        closeGracefully();
        return;
    }
    // A synchronous answer returns into the running loop, which takes the next request itself. A
    // later answer has to restart it, as requests already buffered raise no new readyRead.
    if (!processing_)
        processBuffer();
}

void HttpConnection::writeReply(const Reply& reply) {
    const int status = reply.status;
    std::string out = "HTTP/1.1 " + std::to_string(status) + ' ' + std::string(reasonPhrase(status)) + "\r\n";
    for (const Header& header : reply.headers) {
        // Framing and connection headers are worked out below; a second copy from the handler
        // could contradict them.
        if (equalsIgnoreCase(header.name, "Content-Length") ||
            equalsIgnoreCase(header.name, "Transfer-Encoding") || equalsIgnoreCase(header.name, "Connection"))
            continue;
        if (header.name.empty() || !isSafeHeaderText(header.name) ||
            header.name.find(':') != std::string::npos || !isSafeHeaderText(header.value))
            continue;
        out += header.name + ": " + header.value + "\r\n";
    }
    const bool noBody = statusHasNoBody(status);
    const bool partial = reply.fault == Fault::Partial;
    const std::size_t size = reply.bodySize();
    if (!noBody) {
        if (reply.chunked) {
            out += "Transfer-Encoding: chunked\r\n";
        } else {
            // A partial reply announces a body it never sends in full, so the client sees it cut short.
            const std::size_t announced = partial ? std::max<std::size_t>(size, 1) : size;
            out += "Content-Length: " + std::to_string(announced) + "\r\n";
        }
    }
    const bool closeAfter = partial || !keepAlive_;
    if (closeAfter)
        out += "Connection: close\r\n";
    else if (versionMinor_ == 0)
        out += "Connection: keep-alive\r\n";
    out += "\r\n";
    socket_->write(out.data(), static_cast<qint64>(out.size()));
    if (noBody || headRequest_ || reply.body.empty())
        return;

    // The body in pieces, so a repeated body of many megabytes is never built whole.
    constexpr std::size_t kPieceBytes = 64 * 1024;
    const std::size_t toSend = partial ? reply.sendBytes : size;
    std::string piece;
    for (std::size_t offset = 0; offset < toSend;) {
        const std::size_t length = std::min(kPieceBytes, toSend - offset);
        piece.clear();
        while (piece.size() < length) {
            // Wraps around the body to build the repeats. With 100,000 bytes sent twice, the
            // second piece starts at 65,536, takes 34,464 bytes to the end and 31,072 more from
            // the start.
            const std::size_t at = (offset + piece.size()) % reply.body.size();
            piece.append(reply.body, at, std::min(reply.body.size() - at, length - piece.size()));
        }
        if (reply.chunked) {
            char sizeLine[24];
            const int written = std::snprintf(sizeLine, sizeof sizeLine, "%zx\r\n", length);
            socket_->write(sizeLine, written);
        }
        socket_->write(piece.data(), static_cast<qint64>(piece.size()));
        if (reply.chunked)
            socket_->write("\r\n", 2);
        offset += length;
    }
    // The zero-length chunk marks the body as complete; a partial reply leaves it out so the
    // client notices the cut.
    if (reply.chunked && !partial)
        socket_->write("0\r\n\r\n", 5);
}

void HttpConnection::closeGracefully() {
    if (closing_)
        return;
    closing_ = true;
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        deleteLater();
        return;
    }
    // Output still in Qt's buffer could not be sent after the half-close, so that waits until
    // bytesToWrite() is zero.
    socket_->flush();
    if (socket_->bytesToWrite() == 0) {
        shutDownWriting();
        return;
    }
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
        if (socket_->bytesToWrite() == 0)
            shutDownWriting();
    });
}

void HttpConnection::shutDownWriting() {
    // Half-close and keep reading for a moment: closing outright with unread input would reset the
    // connection and could destroy the reply before the client reads it.
    ::shutdown(static_cast<int>(socket_->socketDescriptor()), SHUT_WR);
    QTimer::singleShot(kDrainAfterCloseMs, this, [this] {
        socket_->abort();
        deleteLater();
    });
}

} // namespace Internal

Responder::Responder(std::shared_ptr<Internal::ResponderState> state) : state_(std::move(state)) {}

void Responder::send(Reply reply) const {
    if (!state_ || state_->answered)
        return;
    state_->answered = true;
    if (state_->connection)
        state_->connection->deliver(state_->serial, std::move(reply));
}

// Turns false as soon as send() is called, even if the reply is still waiting out a delay.
bool Responder::isOpen() const {
    return state_ && !state_->answered && state_->connection;
}

HttpServer::HttpServer(Handler handler, QObject* parent) : QObject(parent), handler_(std::move(handler)) {
    connect(&server_, &QTcpServer::newConnection, this, &HttpServer::acceptConnections);
}

HttpServer::~HttpServer() {
    // Connections refer to the handler: end them while it still exists.
    const QObjectList connections = children();
    qDeleteAll(connections);
}

// Port 0 lets the system choose a free port, which port() then returns.
bool HttpServer::listen(quint16 port) {
    return server_.listen(QHostAddress::LocalHost, port);
}

quint16 HttpServer::port() const {
    return server_.serverPort();
}

// Reads the server's last error, so it is meaningful after listen() has returned false.
bool HttpServer::portTaken() const {
    return server_.serverError() == QAbstractSocket::AddressInUseError;
}

QString HttpServer::errorString() const {
    return server_.errorString();
}

void HttpServer::acceptConnections() {
    // One signal may stand for several waiting sockets, so all are taken.
    while (QTcpSocket* socket = server_.nextPendingConnection())
        new Internal::HttpConnection(socket, nextConnectionId_++, handler_, this);
}

int releaseDelayedReplies() {
    // A copy: a delivery may start the connection's next request, which may wait again.
    const auto waiting = Internal::delayedReplies();
    int sent = 0;
    for (const auto& entry : waiting) {
        // Removing the entry first stops its timer, so the reply can't be delivered a second time.
        Internal::forget(entry);
        if (!entry->connection)
            continue;
        entry->connection->deliver(entry->serial, entry->reply);
        ++sent;
    }
    return sent;
}

} // namespace teststand
