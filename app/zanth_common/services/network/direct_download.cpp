/*
 * Runs one HTTP/1.1 GET on a raw socket and streams a 2xx body into a file the caller has already
 * opened. Control is driven by socket signals: start() connects, the request goes out once the
 * connection (or its TLS handshake) is ready, and arriving bytes gather in a buffer that a stage
 * machine consumes. The status line leads to the headers, and these choose how the body's end is
 * recognised. A redirect begins again on a new socket with the same state object. Success,
 * failure, timeout and closure all end in finish(), which takes effect once and emits done() after
 * the outcome is filled in.
 */
#include "direct_download.h"

#include <QFile>
#include <QSslSocket>
#include <QTcpSocket>

namespace zanth {

namespace {

// Covers the status line and headers together, over all replies on one connection: an interim
// reply's headers count towards the same sum.
constexpr qint64 kMaxHeaderBytes = 64 * 1024;
constexpr qint64 kMaxErrorBodyBytes = 64 * 1024;
constexpr int kMaxChunkLineBytes = 4096;
constexpr int kMaxRedirects = 5;

// Any scheme but https gives 80; connectTo() has refused whatever is neither http nor https before
// asking.
int defaultPort(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
}

// Compares whole list items, not substrings: "gzip, Chunked" holds the token "chunked", "xchunked"
// does not.
bool hasToken(const QString& value, QLatin1StringView token) {
    for (const QString& part : value.split(QLatin1Char(','))) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

// The file is held by reference, so it must be open for writing and outlive this object. Nothing
// is sent before start().
DirectDownload::DirectDownload(QUrl url, HeaderList headers, QFile& file, int stallTimeoutMs,
                               std::function<void(qint64, qint64)> onProgress)
    : m_url(std::move(url)), m_requestHeaders(std::move(headers)), m_file(file),
      m_stallTimeoutMs(stallTimeoutMs), m_onProgress(std::move(onProgress)) {
    m_stall.setSingleShot(true);
    connect(&m_stall, &QTimer::timeout, this, [this] {
        fail(FailureCause::Timeout, QStringLiteral("no reply within %1 ms").arg(m_stallTimeoutMs));
    });
}

DirectDownload::~DirectDownload() {
    // Destroying a connected socket can emit signals, and by then the members declared after it,
    // the buffer and the timer among them, are already gone. Cutting the connections first keeps
    // the handlers from running on them.
    if (m_socket)
        m_socket->disconnect(this);
}

// An address of another scheme fails at once, so done() may be emitted before this returns; a
// caller has to check isDone() before waiting for the signal.
void DirectDownload::start() {
    connectTo(m_url);
}

void DirectDownload::connectTo(const QUrl& url) {
    // On a redirect this runs inside a signal of the old socket. It is disconnected first, since
    // abort() would otherwise report a closed connection, and deleted later, since its own code is
    // still on the call stack.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket.release()->deleteLater();
    }
    // All that belongs to one reply starts afresh. The redirect count is left alone, so that its
    // limit spans the whole chain.
    m_buffer.clear();
    m_stage = Stage::Status;
    m_headerBytes = 0;
    m_outcome.statusCode = 0;
    m_outcome.headers.clear();
    m_outcome.body.clear();
    const bool secure = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    if (!secure && url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0) {
        fail(FailureCause::Other, QStringLiteral("not an http(s) address"));
        return;
    }
    QAbstractSocket* socket = nullptr;
    if (secure) {
        auto* ssl = new QSslSocket;
        // The request waits for the finished handshake; the plain connected signal comes before
        // it.
        connect(ssl, &QSslSocket::encrypted, this, &DirectDownload::sendRequest);
        // Any certificate error ends the exchange, with the first error as its description.
        connect(ssl, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
            fail(FailureCause::Tls,
                 errors.isEmpty() ? QStringLiteral("TLS failed") : errors.first().errorString());
        });
        socket = ssl;
    } else {
        socket = new QTcpSocket;
        connect(socket, &QAbstractSocket::connected, this, &DirectDownload::sendRequest);
    }
    m_socket.reset(socket);
    connect(socket, &QAbstractSocket::readyRead, this, &DirectDownload::readAvailable);
    connect(socket, &QAbstractSocket::disconnected, this, &DirectDownload::connectionClosed);
    connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // The peer closing is how some replies end, so the framing decides whether this is success
        // or failure.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            connectionClosed();
            return;
        }
        const FailureCause cause = error == QAbstractSocket::SocketTimeoutError ? FailureCause::Timeout
                                   : error == QAbstractSocket::SslHandshakeFailedError
                                       ? FailureCause::Tls
                                       : FailureCause::Connection;
        fail(cause, m_socket ? m_socket->errorString() : QStringLiteral("the connection failed"));
    });
    // Started before connecting, so name lookup, connection, handshake and the wait for the first
    // bytes share one interval. From then on each arrival of data starts it again.
    m_stall.start(m_stallTimeoutMs);
    if (secure)
        static_cast<QSslSocket*>(socket)->connectToHostEncrypted(url.host(), url.port(defaultPort(url)));
    else
        socket->connectToHost(url.host(), url.port(defaultPort(url)));
}

void DirectDownload::sendRequest() {
    QByteArray head =
        "GET " + m_url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (m_url.path().isEmpty())
        head = "GET /" + m_url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    const QString host = m_url.host(QUrl::FullyEncoded);
    // A host with a colon is an IPv6 address; the brackets keep its colons apart from the one
    // before a port.
    head +=
        " HTTP/1.1\r\nHost: " + (host.contains(QLatin1Char(':')) ? "[" + host.toUtf8() + "]" : host.toUtf8());
    if (m_url.port() != -1 && m_url.port() != defaultPort(m_url))
        head += ':' + QByteArray::number(m_url.port());
    head += "\r\n";
    bool acceptEncoding = false;
    for (const auto& [name, value] : m_requestHeaders) {
        const QString lower = name.toLower();
        // This exchange frames itself: one request on one connection, no coding to undo.
        if (lower == QLatin1String("host") || lower == QLatin1String("connection") ||
            lower == QLatin1String("content-length") || lower == QLatin1String("transfer-encoding"))
            continue;
        if (lower == QLatin1String("accept-encoding"))
            acceptEncoding = true;
        // A line break within a name or value would end the header early and turn the rest into a
        // header of its own, so the whole header is left out.
        if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')) ||
            value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
            continue;
        head += name.toUtf8() + ": " + value.toUtf8() + "\r\n";
    }
    // The body is stored as it arrives, with no decompression, so a plain one is asked for unless
    // the caller chose otherwise.
    if (!acceptEncoding)
        head += "Accept-Encoding: identity\r\n";
    head += "Connection: close\r\n\r\n";
    m_socket->write(head);
}

// An empty line comes back as an empty array, which ends a header block; nullopt means the line
// end has not arrived and the buffer is untouched. From "ab\r\nc" it returns "ab" and leaves "c".
std::optional<QByteArray> DirectDownload::takeLine() {
    const qsizetype end = m_buffer.indexOf("\r\n");
    if (end < 0)
        return std::nullopt;
    QByteArray line = m_buffer.left(end);
    m_buffer.remove(0, end + 2);
    return line;
}

void DirectDownload::readAvailable() {
    if (m_done || !m_socket)
        return;
    m_stall.start(m_stallTimeoutMs);
    m_buffer += m_socket->readAll();
    parse();
}

// Takes what the buffer holds; false once the exchange has ended, or a line is not complete yet.
bool DirectDownload::parse() {
    // Leaving the switch goes round again with the next stage. Returning keeps stage, counters and
    // unread bytes in the members, so parsing resumes where it stopped, however the network splits
    // the data.
    while (!m_done) {
        switch (m_stage) {
        case Stage::Status:
        case Stage::Headers: {
            const auto line = takeLine();
            if (!line) {
                // The unfinished line counts too; otherwise a line that never ends could grow the
                // buffer without limit.
                if (m_headerBytes + m_buffer.size() > kMaxHeaderBytes)
                    fail(FailureCause::BadReply, QStringLiteral("the reply's headers are too long"));
                return false;
            }
            // The 2 is the line end that takeLine() removed.
            m_headerBytes += line->size() + 2;
            if (m_headerBytes > kMaxHeaderBytes) {
                fail(FailureCause::BadReply, QStringLiteral("the reply's headers are too long"));
                return false;
            }
            if (m_stage == Stage::Status) {
                if (!readStatus(*line))
                    return false;
                m_stage = Stage::Headers;
            } else if (line->isEmpty()) {
                if (!headersDone())
                    return false;
            } else {
                const qsizetype colon = line->indexOf(':');
                // Refuses both a line without a colon (-1) and one with an empty name (0).
                if (colon <= 0) {
                    fail(FailureCause::BadReply, QStringLiteral("a malformed reply header"));
                    return false;
                }
                m_outcome.headers.append({QString::fromLatin1(line->left(colon)).trimmed().toLower(),
                                          QString::fromUtf8(line->mid(colon + 1)).trimmed()});
            }
            break;
        }
        case Stage::Body: {
            if (m_buffer.isEmpty())
                return false;
            // With a known length, bytes beyond it are never written to the file.
            const qint64 take = m_framing == Framing::Length ? std::min<qint64>(m_remaining, m_buffer.size())
                                                             : m_buffer.size();
            if (!takeBody(m_buffer.constData(), take))
                return false;
            m_buffer.remove(0, take);
            if (m_framing == Framing::Length) {
                m_remaining -= take;
                if (m_remaining == 0)
                    finish();
            }
            break;
        }
        case Stage::ChunkSize: {
            const auto line = takeLine();
            if (!line) {
                if (m_buffer.size() > kMaxChunkLineBytes)
                    fail(FailureCause::BadReply, QStringLiteral("a malformed chunk"));
                return false;
            }
            // Anything after a semicolon is a chunk extension and is dropped: "1a;x=y" gives "1a",
            // which is 26 bytes. A size too large for 64 bits fails the conversion and is refused.
            const QByteArray size = line->split(';').first().trimmed();
            bool ok = false;
            const qint64 length = size.toLongLong(&ok, 16);
            if (!ok || length < 0 || size.isEmpty()) {
                fail(FailureCause::BadReply, QStringLiteral("a malformed chunk"));
                return false;
            }
            m_remaining = length;
            // A chunk of size zero carries no data; it marks the last one.
            m_stage = length == 0 ? Stage::Trailers : Stage::ChunkData;
            break;
        }
        case Stage::ChunkData: {
            if (m_buffer.isEmpty())
                return false;
            const qint64 take = std::min<qint64>(m_remaining, m_buffer.size());
            if (!takeBody(m_buffer.constData(), take))
                return false;
            m_buffer.remove(0, take);
            m_remaining -= take;
            if (m_remaining == 0)
                m_stage = Stage::ChunkEnd;
            break;
        }
        case Stage::ChunkEnd: {
            // The two bytes closing a chunk may arrive separately, so one alone is waited on, not
            // judged.
            if (m_buffer.size() < 2)
                return false;
            if (!m_buffer.startsWith("\r\n")) {
                fail(FailureCause::BadReply, QStringLiteral("a malformed chunk"));
                return false;
            }
            m_buffer.remove(0, 2);
            m_stage = Stage::ChunkSize;
            break;
        }
        case Stage::Trailers: {
            const auto line = takeLine();
            if (!line)
                return false;
            // Only the empty line after the last chunk completes a chunked reply. Trailer lines
            // before it are read and dropped; with none, "0\r\n\r\n" finishes right here.
            if (line->isEmpty())
                finish();
            break;
        }
        case Stage::Finished:
            return false;
        }
    }
    return false;
}

bool DirectDownload::readStatus(const QByteArray& line) {
    const QList<QByteArray> parts = line.split(' ');
    bool ok = false;
    // "HTTP/1.1 404 Not Found" splits into four parts, of which the second is the status; the
    // reason text is ignored.
    const int status = parts.size() >= 2 ? parts.at(1).toInt(&ok) : 0;
    if (!line.startsWith("HTTP/1.") || !ok || status < 100 || status > 999) {
        fail(FailureCause::BadReply, QStringLiteral("not an HTTP reply"));
        return false;
    }
    m_outcome.statusCode = status;
    return true;
}

// Returns true when parsing may go on in the stage set here, and false when the exchange has ended
// or moved to a new connection.
bool DirectDownload::headersDone() {
    const int status = m_outcome.statusCode;
    if (status >= 100 && status < 200) {
        // An interim reply: the real one follows.
        m_outcome.headers.clear();
        m_stage = Stage::Status;
        return true;
    }
    if ((status == 301 || status == 302 || status == 303 || status == 307 || status == 308)) {
        const auto location = headers::find(m_outcome.headers, QStringLiteral("location"));
        if (location) {
            const QUrl next = m_url.resolved(QUrl(*location));
            // Five redirects are followed and the sixth is refused. The target is recorded before
            // fail(), because that emits done().
            if (!isSameOrigin(next.toString(), m_url.toString()) || ++m_redirects > kMaxRedirects) {
                m_outcome.refusedRedirect = next;
                fail(FailureCause::BadStatus,
                     QStringLiteral("a redirect is not followed: %1").arg(originOf(next.toString())));
                return false;
            }
            // Updated before connecting, as sendRequest() builds its request line and Host from
            // m_url. Returning false stops parse() from going on with the old reply.
            m_url = next;
            connectTo(m_url);
            return false;
        }
    }
    const auto encoding = headers::find(m_outcome.headers, QStringLiteral("transfer-encoding"));
    const auto length = headers::find(m_outcome.headers, QStringLiteral("content-length"));
    // Chunked framing is checked first and wins over a content length sent beside it.
    if (encoding && hasToken(*encoding, QLatin1StringView("chunked"))) {
        m_framing = Framing::Chunked;
        m_stage = Stage::ChunkSize;
    } else if (length) {
        bool ok = false;
        m_remaining = length->trimmed().toLongLong(&ok);
        if (!ok || m_remaining < 0) {
            fail(FailureCause::BadReply, QStringLiteral("a malformed content length"));
            return false;
        }
        // Stays -1 without a content length, which is what the progress callback then gets as its
        // total.
        m_total = m_remaining;
        m_framing = Framing::Length;
        m_stage = Stage::Body;
    } else {
        m_framing = Framing::UntilClose;
        m_stage = Stage::Body;
    }
    // These replies have no body to wait for, so no body stage would ever see their end.
    if (status == 204 || status == 304 || (m_framing == Framing::Length && m_remaining == 0)) {
        finish();
        return false;
    }
    return true;
}

// False only when the file did not take all the bytes; the failure has been reported by then.
bool DirectDownload::takeBody(const char* data, qint64 size) {
    const bool success = m_outcome.statusCode >= 200 && m_outcome.statusCode < 300;
    if (!success) {
        // An error's body is read for its text; a long one is cut, not stored.
        m_outcome.body.append(data, std::min<qint64>(size, kMaxErrorBodyBytes - m_outcome.body.size()));
        return true;
    }
    // Reached for 2xx replies only, so an error page never lands in the file.
    if (m_file.write(data, size) != size) {
        fail(FailureCause::Other, QStringLiteral("the file cannot be written: %1").arg(m_file.fileName()));
        return false;
    }
    m_outcome.received += size;
    if (m_onProgress)
        m_onProgress(m_outcome.received, m_total);
    return true;
}

// Both the disconnected signal and the remote-close error lead here. Bytes still in the socket are
// parsed first, since they may complete the reply.
void DirectDownload::connectionClosed() {
    if (m_done)
        return;
    if (m_socket)
        m_buffer += m_socket->readAll();
    parse();
    if (m_done)
        return;
    // Only a body without a declared end may end by closing. With a content length of 100 and 60
    // bytes received, 40 remain and the download fails.
    if (m_stage == Stage::Body && m_framing == Framing::UntilClose) {
        finish();
        return;
    }
    fail(FailureCause::Connection,
         m_stage == Stage::Status ? QStringLiteral("the connection closed before a reply")
                                  : QStringLiteral("the reply ended after %1 bytes").arg(m_outcome.received));
}

// The first cause stands: once the exchange has ended, later errors change nothing.
void DirectDownload::fail(FailureCause cause, QString description) {
    if (m_done)
        return;
    m_outcome.failure = cause;
    m_outcome.description = std::move(description);
    finish();
}

void DirectDownload::finish() {
    if (m_done)
        return;
    // Set before anything else, so that a nested call returns at once. The socket is disconnected
    // before abort() to silence its signals, and is not deleted here, as this may run inside one
    // of them.
    m_done = true;
    m_stage = Stage::Finished;
    m_stall.stop();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    Q_EMIT done();
}

} // namespace zanth
