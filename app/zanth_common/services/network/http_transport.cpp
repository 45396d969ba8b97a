#include "http_transport.h"

#include "direct_download.h"
#include "request_body.h"
#include "secret_masking.h"
#include "zanth_common/services/settings/deployment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <coroutine>
#include <iterator>
#include <limits>
#include <map>
#include <memory>

namespace zanth {

Q_LOGGING_CATEGORY(lcHttp, "lumo.http")

namespace {

// Everything of a request but its address.
QNetworkRequest networkRequestWithout(const HeaderList& headers) {
    QNetworkRequest networkRequest;
    for (const auto& [name, value] : headers)
        networkRequest.setRawHeader(name.toUtf8(), value.toUtf8());
    // Each hop is checked against the request's own origin before it is followed.
    // Stored as the enum's own type: Qt reads it back as that, and an int would be converted
    // for every request.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QVariant::fromValue(QNetworkRequest::UserVerifiedRedirectPolicy));
    networkRequest.setMaximumRedirectsAllowed(5);
    return networkRequest;
}

// Whether an ASCII text holds the lower-case word in any case; beyond ASCII, Qt's case folding
// decides ("ſ" is an "s").
bool containsNoCase(const QString& text, QLatin1StringView word) {
    const QChar* chars = text.constData();
    const qsizetype size = text.size();
    const auto first = static_cast<char16_t>(word.at(0).unicode());
    for (qsizetype at = 0; at < size; ++at) {
        const char16_t c = chars[at].unicode();
        if (c >= 0x80)
            return text.contains(word, Qt::CaseInsensitive);
        if ((c | 0x20) != first || at + word.size() > size)
            continue;
        qsizetype i = 1;
        for (; i < word.size(); ++i) {
            const char16_t d = chars[at + i].unicode();
            if (d >= 0x80)
                return text.contains(word, Qt::CaseInsensitive);
            if ((d >= u'A' && d <= u'Z' ? d + 32 : d) != word.at(i).unicode())
                break;
        }
        if (i == word.size())
            return true;
    }
    return false;
}

bool isRedirectStatus(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

int statusOf(const QNetworkReply* reply) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

// Errors of the connection itself, as opposed to the ones Qt derives from an HTTP status: a
// reply that breaks off after its status line still carries one of these.
// Qt reports an HTTP 400 as ProtocolInvalidOperationError, among the protocol failures: with
// that status it is the server's answer, not a broken exchange.
bool isTransportError(QNetworkReply::NetworkError error, int statusCode) {
    const int code = static_cast<int>(error);
    if (error == QNetworkReply::ProtocolInvalidOperationError && statusCode == 400)
        return false;
    return error != QNetworkReply::NoError &&
           (code < 200 || error == QNetworkReply::ContentReSendError || (code >= 300 && code < 400));
}

// What the signal handlers of one reply share with the coroutine that awaits it.
struct Exchange {
    QByteArray body;
    std::unique_ptr<QFile> file;
    qint64 received = 0;
    int bodyStatus = 0; // the status of the response the body so far belongs to
    bool writeFailed = false;
    bool tooLarge = false;
    bool timedOut = false;
    std::optional<QUrl> refusedRedirect;
    int redirectStatus = 0;
    // Not a QPointer (an allocation per request): the reply outlives the exchange's deadline. The
    // request forgets the deadline as soon as the reply has finished, before the reply goes, and
    // replies that go unfinished go with their manager, and the watchdog with them.
    QNetworkReply* reply = nullptr;
    // Set while the transport's watchdog holds this exchange's deadline.
    std::optional<std::multimap<qint64, std::weak_ptr<Exchange>>::iterator> deadline;
};

// The names most replies carry, in the order of lowerHeaderName's table.
enum CommonHeader { kContentType = 0, kContentLength = 1, kContentEncoding = 5, kNotCommon = -1 };

// A header name is a token of ASCII characters: read byte by byte and lowered in the one text made
// for it. The names most replies carry are shared texts made once; common tells which one.
QString lowerHeaderName(const QByteArray& name, int& common) {
    static const QString known[] = {
        QStringLiteral("content-type"),  QStringLiteral("content-length"),
        QStringLiteral("date"),          QStringLiteral("server"),
        QStringLiteral("connection"),    QStringLiteral("content-encoding"),
        QStringLiteral("cache-control"), QStringLiteral("transfer-encoding"),
        QStringLiteral("keep-alive"),    QStringLiteral("vary"),
        QStringLiteral("etag"),          QStringLiteral("last-modified"),
        QStringLiteral("expires"),       QStringLiteral("set-cookie"),
        QStringLiteral("location"),
    };
    const auto lowered = [&name](qsizetype i) {
        const auto c = static_cast<uchar>(name.at(i));
        return static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    };
    for (int k = 0; k < static_cast<int>(std::size(known)); ++k) {
        const QString& text = known[k];
        if (text.size() != name.size())
            continue;
        qsizetype i = 0;
        while (i < name.size() && lowered(i) == text.at(i).unicode())
            ++i;
        if (i == name.size()) {
            common = k;
            return text;
        }
    }
    common = kNotCommon;
    QString text(name.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < name.size(); ++i)
        out[i] = QChar(lowered(i));
    return text;
}

// More than a reply held in memory may be: refused before any of its bytes are taken.
bool announcesTooMuch(const QNetworkReply* reply) {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() && length.toLongLong() > http_limits::kMaxReplyBytes;
}

void takeBody(QNetworkReply* reply, Exchange& exchange) {
    // Also called once the reply has finished, when there is mostly nothing left to read.
    if (reply->bytesAvailable() <= 0)
        return;
    if (!exchange.file && !exchange.tooLarge && announcesTooMuch(reply)) {
        exchange.tooLarge = true;
        reply->abort();
        return;
    }
    const QByteArray chunk = reply->readAll();
    if (chunk.isEmpty() || exchange.tooLarge)
        return;
    const int status = statusOf(reply);
    // The body of a redirect that is followed is not the reply's.
    if (isRedirectStatus(status) && reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())
        return;
    // Qt may send a request again on the same reply (a keep-alive connection the server had
    // closed): bytes of a response answered before the last one are not the reply's.
    if (exchange.received > 0 && status != exchange.bodyStatus) {
        exchange.received = 0;
        exchange.body.clear();
        if (exchange.file && exchange.file->isOpen() && !(exchange.file->seek(0) && exchange.file->resize(0)))
            exchange.writeFailed = true;
    }
    exchange.bodyStatus = status;
    exchange.received += chunk.size();
    if (exchange.file) {
        if (exchange.file->isOpen() && exchange.file->write(chunk) != chunk.size())
            exchange.writeFailed = true;
        return;
    }
    if (exchange.body.size() + chunk.size() > http_limits::kMaxReplyBytes) {
        exchange.tooLarge = true;
        reply->abort();
        return;
    }
    exchange.body += chunk;
}

// Resumes a coroutine once a reply or a download has ended: one connection, made only when it is
// still running, which Qt drops as it fires. Queued, so that the caller's code never runs inside
// Qt's finishing of the reply.
template <typename Source, bool (Source::*Ended)() const, void (Source::*EndSignal)()>
struct EndAwaiter {
    Source* source;

    bool await_ready() const { return (source->*Ended)(); }
    void await_suspend(std::coroutine_handle<> handle) {
        QObject::connect(
            source, EndSignal, source, [handle] { handle.resume(); },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    void await_resume() const noexcept {}
};

using FinishedAwaiter = EndAwaiter<QNetworkReply, &QNetworkReply::isFinished, &QNetworkReply::finished>;

} // namespace

// The deadlines of a transport's requests under one timer, set for the earliest of them: a timer
// of its own for every request costs more than the rest of the transport's bookkeeping.
class HttpTransport::Watchdog {
public:
    Watchdog() {
        m_clock.start();
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { expire(); });
    }

    void watch(const std::shared_ptr<Exchange>& exchange, int timeoutMs) {
        const qint64 due = m_clock.elapsed() + timeoutMs;
        exchange->deadline = m_due.emplace(due, exchange);
        // Set for an earlier moment, the timer finds nothing due then and sets itself anew.
        if (!m_timer.isActive() || due < m_armedFor)
            arm();
    }
    // The timer stays set: firing for a deadline that is gone, it sets itself for the next one.
    void forget(Exchange& exchange) {
        if (exchange.deadline) {
            m_due.erase(*exchange.deadline);
            exchange.deadline.reset();
        }
    }

private:
    void arm() {
        if (m_due.empty()) {
            m_timer.stop();
            return;
        }
        m_armedFor = m_due.begin()->first;
        const qint64 wait = std::max<qint64>(0, m_armedFor - m_clock.elapsed());
        m_timer.start(static_cast<int>(std::min<qint64>(wait, std::numeric_limits<int>::max())));
    }
    void expire() {
        const qint64 now = m_clock.elapsed();
        std::vector<std::shared_ptr<Exchange>> late;
        while (!m_due.empty() && m_due.begin()->first <= now) {
            if (auto exchange = m_due.begin()->second.lock()) {
                exchange->deadline.reset();
                late.push_back(std::move(exchange));
            }
            m_due.erase(m_due.begin());
        }
        arm();
        // Aborting finishes a reply at once; its request then finds its deadline already gone.
        for (const auto& exchange : late) {
            exchange->timedOut = true;
            if (exchange->reply)
                exchange->reply->abort();
        }
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_armedFor = 0;
    std::multimap<qint64, std::weak_ptr<Exchange>> m_due;
};

int http_limits::transferTimeoutMs() {
    // Asked for every request, while the deployment hardly ever changes: read again only then.
    const Deployment& deployment = Deployment::current();
    thread_local quint64 readAt = 0;
    thread_local int timeoutMs = kDefaultTransferTimeoutMs;
    if (readAt != Deployment::revision()) {
        bool ok = false;
        const int configured = deployment.value({"network", "transferTimeoutMs"}).toInt(&ok);
        timeoutMs = ok && configured > 0 ? configured : kDefaultTransferTimeoutMs;
        readAt = Deployment::revision();
    }
    return timeoutMs;
}

FailureCause failureCauseOf(int networkError) {
    switch (static_cast<QNetworkReply::NetworkError>(networkError)) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::UnknownNetworkError:
    // The connection closed before a reply and the body could not be sent again.
    case QNetworkReply::ContentReSendError:
        return FailureCause::Connection;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return FailureCause::Timeout;
    case QNetworkReply::OperationCanceledError:
        return FailureCause::Cancelled;
    case QNetworkReply::SslHandshakeFailedError:
        return FailureCause::Tls;
    default:
        return FailureCause::Other;
    }
}

std::optional<QDateTime> retryAfter(const HttpReply& reply, const QDateTime& now) {
    const auto value = headers::find(reply.headers, QStringLiteral("retry-after"));
    if (!value)
        return std::nullopt;
    bool isNumber = false;
    const qint64 seconds = value->trimmed().toLongLong(&isNumber);
    QDateTime until;
    if (isNumber && seconds >= 0)
        until = now.addSecs(std::min<qint64>(seconds, http_limits::kMaxRetryAfterSeconds));
    else
        until = QDateTime::fromString(value->trimmed(), Qt::RFC2822Date);
    if (!until.isValid())
        return std::nullopt;
    return std::min(until, now.addSecs(http_limits::kMaxRetryAfterSeconds));
}

HttpTransport::HttpTransport()
    : m_watchdog(std::make_shared<Watchdog>()), m_manager(std::make_unique<QNetworkAccessManager>()) {
    // Each request gets its own deadline below.
    m_manager->setTransferTimeout(0);
}

HttpTransport::~HttpTransport() = default;

void HttpTransport::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
    auto next = std::make_shared<Interceptors>(*m_interceptors);
    next->push_back(std::move(interceptor));
    m_interceptors = std::move(next);
}

void HttpTransport::clearInterceptors() {
    m_interceptors = std::make_shared<const Interceptors>();
}

// A rate limit answers one call: a limited search must not stop the sign-in or anything else of
// the same server.
QString HttpTransport::holdKey(const QByteArray& method, const QString& url) {
    const QString origin = originOf(url);
    if (origin.isEmpty())
        return {};
    const QUrl parsed(url);
    return QString::fromLatin1(method.toUpper()) + QLatin1Char(' ') + origin +
           parsed.path(QUrl::FullyEncoded);
}

void HttpTransport::holdAfter(const HttpReply& reply) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const std::optional<QDateTime> until = retryAfter(reply, now);
    const QString key = holdKey(reply.request.method, reply.request.url);
    if (!until || *until <= now || key.isEmpty())
        return;
    Hold hold{*until, reply};
    hold.reply.request = {};
    m_holds.insert(key, std::move(hold));
}

std::optional<HttpFailure> HttpTransport::heldFailure(const HttpRequest& request) {
    if (m_holds.isEmpty())
        return std::nullopt;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_holds.removeIf([&now](const auto& item) { return item.value().until <= now; });
    const auto found = m_holds.find(holdKey(request.method, request.url));
    if (found == m_holds.end())
        return std::nullopt;
    // Not sent: the server's own answer stands until the time it named.
    HttpFailure failure;
    failure.request = request;
    failure.cause = FailureCause::BadStatus;
    failure.reply = found->reply;
    failure.reply->request = request;
    const qint64 waitSeconds = std::max<qint64>(1, (now.msecsTo(found->until) + 999) / 1000);
    headers::set(failure.reply->headers, QStringLiteral("retry-after"), QString::number(waitSeconds));
    failure.description = tooManyRequestsText(waitSeconds);
    return failure;
}

// What a request started leaves for its end.
struct HttpTransport::Started {
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply{
        nullptr, [](QNetworkReply* r) { r->deleteLater(); }};
    std::shared_ptr<Exchange> exchange;
    QTimer* stallTimer = nullptr;
    int timeoutMs = 0;
    bool toFile = false;
};

// The request up to the moment it is on its way. Apart from the coroutine, so that what it needs
// only here lives on the stack, not in the coroutine's frame.
HttpTransport::Started HttpTransport::start(HttpRequest& request, const Interceptors& interceptors) {
    if (request.serial == 0)
        request.serial = newRequestSerial();
    if (request.multipart) {
        // Set before the interceptors, so the log shows it.
        if (request.multipart->boundary.isEmpty())
            request.multipart->boundary = newMultipartBoundary();
        headers::set(request.headers, QStringLiteral("Content-Type"),
                     multipartContentType(request.multipart->boundary));
    }
    for (const auto& interceptor : interceptors)
        interceptor->onRequest(request);

    const auto failNow = [&](HttpFailure failure) {
        for (const auto& interceptor : interceptors)
            interceptor->onFailure(failure);
        throw HttpClientException(std::move(failure));
    };
    if (std::optional<HttpFailure> held = heldFailure(request))
        failNow(std::move(*held));

    // A client's requests mostly carry the headers of the one before: Qt's copy of them is then
    // shared, not converted and parsed again for every request.
    if (!m_lastRequestHeaders || *m_lastRequestHeaders != request.headers) {
        m_lastRequestHeaders = request.headers;
        m_lastNetworkRequest = networkRequestWithout(request.headers);
    }
    QNetworkRequest networkRequest = m_lastNetworkRequest;
    networkRequest.setUrl(QUrl(request.fullUrl()));
    QNetworkReply* rawReply = nullptr;
    // A body Qt cannot rewind is never sent twice (see OneShotBody).
    std::unique_ptr<OneShotBody> oneShot;
    if (request.multipart) {
        QString error;
        oneShot = OneShotBody::multipart(*request.multipart, error);
        if (!oneShot) {
            HttpFailure failure;
            failure.request = request;
            failure.cause = FailureCause::Other;
            failure.description = error;
            failNow(std::move(failure));
        }
    } else if (!isIdempotent(request.method)) {
        oneShot = std::make_unique<OneShotBody>(request.bodyBytes());
    }
    const bool bodySentOnce = oneShot != nullptr;
    if (oneShot) {
        networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, oneShot->length());
        networkRequest.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        rawReply = m_manager->sendCustomRequest(networkRequest, request.method, oneShot.get());
        oneShot.release()->setParent(rawReply);
    } else {
        const QByteArray body = request.bodyBytes();
        if (request.method == "GET" && body.isEmpty())
            rawReply = m_manager->get(networkRequest);
        else
            rawReply = m_manager->sendCustomRequest(networkRequest, request.method, body);
    }
    Started started;
    started.reply.reset(rawReply);

    const auto exchange = std::make_shared<Exchange>();
    started.exchange = exchange;
    const bool toFile = !request.downloadPath.isEmpty();
    started.toFile = toFile;
    if (toFile) {
        exchange->file = std::make_unique<QFile>(request.downloadPath);
        if (!exchange->file->open(QIODevice::WriteOnly | QIODevice::Truncate))
            exchange->writeFailed = true;
        if (request.onReceiveProgress) {
            QObject::connect(rawReply, &QNetworkReply::downloadProgress, rawReply,
                             [progress = request.onReceiveProgress](qint64 received, qint64 total) {
                                 progress(received, total);
                             });
        }
    }
    QObject::connect(rawReply, &QNetworkReply::readyRead, rawReply,
                     [rawReply, exchange] { takeBody(rawReply, *exchange); });
    // A request whose body goes once follows no redirect: a 307 or 308 asks for the body again,
    // which a one-shot body cannot give (Qt would fail it as a lost connection), and after a 301,
    // 302 or 303 Qt would ask the new address with a GET and no body, a request nobody made, whose
    // answer (a 405, or a page read as the reply) is no answer to the caller's. Such a redirect is
    // refused as a cross-origin one is.
    QObject::connect(rawReply, &QNetworkReply::redirected, rawReply,
                     [rawReply, exchange, url = request.url, bodySentOnce](const QUrl& next) {
                         const int status = statusOf(rawReply);
                         if (isSameOrigin(next.toString(), url) && !bodySentOnce) {
                             Q_EMIT rawReply->redirectAllowed();
                             return;
                         }
                         exchange->refusedRedirect = next;
                         exchange->redirectStatus = status;
                         rawReply->abort();
                     });

    // A download or an upload of files may take long, but not stall; anything else has one
    // deadline for the whole exchange.
    const int timeoutMs = http_limits::transferTimeoutMs();
    started.timeoutMs = timeoutMs;
    exchange->reply = rawReply;
    if (toFile || request.multipart) {
        QTimer* stallTimer = new QTimer(rawReply);
        started.stallTimer = stallTimer;
        stallTimer->setSingleShot(true);
        QObject::connect(stallTimer, &QTimer::timeout, rawReply, [rawReply, exchange] {
            exchange->timedOut = true;
            rawReply->abort();
        });
        const auto restart = [stallTimer, timeoutMs] { stallTimer->start(timeoutMs); };
        QObject::connect(rawReply, &QNetworkReply::downloadProgress, stallTimer, restart);
        QObject::connect(rawReply, &QNetworkReply::uploadProgress, stallTimer, restart);
        stallTimer->start(timeoutMs);
    } else {
        m_watchdog->watch(exchange, timeoutMs);
    }
    return started;
}

using DownloadDoneAwaiter = EndAwaiter<DirectDownload, &DirectDownload::isDone, &DirectDownload::done>;

namespace {

std::atomic<int> g_requestsInFlight{0};

// Counts a request from its start until its reply or failure has been handed on.
struct RequestInFlightCount {
    RequestInFlightCount() { ++g_requestsInFlight; }
    ~RequestInFlightCount() { --g_requestsInFlight; }
    RequestInFlightCount(const RequestInFlightCount&) = delete;
    RequestInFlightCount& operator=(const RequestInFlightCount&) = delete;
};

} // namespace

int HttpTransport::requestsInFlight() {
    return g_requestsInFlight.load();
}

QCoro::Task<HttpReply> HttpTransport::send(HttpRequest request) {
    const RequestInFlightCount counted;
    // Interceptors may be replaced while a request runs: keep this request's own.
    const std::shared_ptr<const Interceptors> interceptors = m_interceptors;
    if (!request.downloadPath.isEmpty() && !request.multipart && request.method == "GET") {
        auto downloading = sendDownload(std::move(request), interceptors);
        co_return co_await std::move(downloading);
    }
    Started started = start(request, *interceptors);
    const std::weak_ptr<Watchdog> watchdog = m_watchdog;
    // Named: g++ 12 destroys temporaries of a co_await operand twice.
    FinishedAwaiter finished{started.reply.get()};
    co_await finished;
    if (started.stallTimer)
        started.stallTimer->stop();
    else if (const auto dog = watchdog.lock())
        dog->forget(*started.exchange);
    // A long JSON body is parsed on a worker; finish() judges it as it would one it parsed itself.
    takeBody(started.reply.get(), *started.exchange);
    const Exchange& exchange = *started.exchange;
    const int status = statusOf(started.reply.get());
    const bool keptBytes = request.keepReplyBytes && status >= 200 && status <= 299;
    if (!started.toFile && !keptBytes && !exchange.timedOut && !exchange.tooLarge &&
        exchange.body.size() >= http_limits::kReadOnWorkerBytes &&
        started.reply->rawHeader("Content-Type").toLower().contains("json")) {
        // Handed back by pointer: a future gives its result as a copy, and the tree would be copied
        // and freed on the UI thread.
        auto parsing = QtConcurrent::run([body = started.exchange->body] {
            return std::make_shared<std::optional<boost::json::value>>(json::parse(body));
        });
        const std::shared_ptr<std::optional<boost::json::value>> parsed = co_await std::move(parsing);
        // The transport may have gone meanwhile (a logout drops the client): the reply is no one's.
        if (watchdog.expired()) {
            HttpFailure gone;
            gone.request = std::move(request);
            gone.cause = FailureCause::Cancelled;
            gone.description = QStringLiteral("the client went before its reply was read");
            throw HttpClientException(std::move(gone));
        }
        co_return finish(std::move(request), *interceptors, started, std::move(*parsed));
    }
    co_return finish(std::move(request), *interceptors, started);
}

// The reply, or the failure thrown, of a request that has finished; apart from the coroutine for
// the same reason as start().
HttpReply HttpTransport::finish(HttpRequest request, const Interceptors& interceptors, Started& started,
                                std::optional<std::optional<boost::json::value>> parsed) {
    QNetworkReply* rawReply = started.reply.get();
    Exchange* exchange = started.exchange.get();
    const bool toFile = started.toFile;
    const int timeoutMs = started.timeoutMs;
    takeBody(rawReply, *exchange);
    // A reply too long by its own account is refused at its first bytes (takeBody); one that
    // brought none is judged here.
    if (!toFile && exchange->received == 0 && !exchange->tooLarge && announcesTooMuch(rawReply))
        exchange->tooLarge = true;

    HttpReply result;
    result.statusCode = statusOf(rawReply);
    const auto& rawHeaders = rawReply->rawHeaderPairs();
    result.headers.reserve(rawHeaders.size());
    // The first of each name counts, as for headers::find.
    qsizetype contentType = -1;
    std::optional<QByteArray> contentLength;
    bool encoded = false;
    for (const auto& [name, value] : rawHeaders) {
        int common = kNotCommon;
        result.headers.append({lowerHeaderName(name, common), QString::fromUtf8(value)});
        if (common == kContentType && contentType < 0)
            contentType = result.headers.size() - 1;
        else if (common == kContentLength && !contentLength)
            contentLength = value;
        else if (common == kContentEncoding)
            encoded = true;
    }
    if (exchange->file)
        exchange->file->close();
    else
        result.rawBody = std::move(exchange->body);

    // A failure is built only when there is one: copying the request and the
    // reply on every success costs more than the rest of the client.
    std::optional<HttpFailure> failure;
    const auto fail = [&](FailureCause cause, QString description, bool withReply) {
        failure.emplace();
        failure->request = request;
        failure->cause = cause;
        failure->description = std::move(description);
        if (withReply) {
            failure->reply = result;
            failure->reply->request = request;
        }
    };
    const QNetworkReply::NetworkError error = rawReply->error();
    if (exchange->timedOut) {
        fail(FailureCause::Timeout, QStringLiteral("no reply within %1 ms").arg(timeoutMs), false);
    } else if (exchange->tooLarge) {
        qCWarning(lcHttp).noquote() << "reply refused: larger than" << http_limits::kMaxReplyBytes
                                    << "bytes:" << QString::fromUtf8(request.method)
                                    << masking::maskPairsInText(request.url);
        fail(FailureCause::BadReply, QStringLiteral("the reply is larger than 64 MB"), false);
    } else if (exchange->refusedRedirect) {
        result.statusCode = exchange->redirectStatus;
        fail(FailureCause::BadStatus,
             QStringLiteral("a redirect is not followed (another origin, or the body again): %1")
                 .arg(originOf(exchange->refusedRedirect->toString())),
             true);
    } else if (isRedirectStatus(result.statusCode) &&
               (error == QNetworkReply::UnknownNetworkError || error == QNetworkReply::ContentReSendError ||
                error == QNetworkReply::TooManyRedirectsError ||
                error == QNetworkReply::InsecureRedirectError)) {
        // Qt gives up on a redirect it cannot follow (a body it cannot send again, say) with a
        // connection error: it is the server's answer, not a lost connection.
        fail(FailureCause::BadStatus,
             QStringLiteral("a redirect is not followed: HTTP status %1").arg(result.statusCode), true);
    } else if (isTransportError(error, result.statusCode) || result.statusCode == 0) {
        // Also after a status line: a reply that broke off is no reply.
        fail(failureCauseOf(error), rawReply->errorString(), false);
    } else {
        bool lengthOk = false;
        const qint64 length = contentLength ? contentLength->trimmed().toLongLong(&lengthOk) : -1;
        if (lengthOk && !encoded && request.method != "HEAD" && result.statusCode != 204 &&
            result.statusCode != 304 && exchange->received != length) {
            fail(FailureCause::Connection,
                 QStringLiteral("the reply ended after %1 of %2 bytes").arg(exchange->received).arg(length),
                 false);
        }
        const bool keepBytes = request.keepReplyBytes && result.statusCode >= 200 && result.statusCode <= 299;
        if (!failure && !toFile && !keepBytes && !result.rawBody.isEmpty() && contentType >= 0 &&
            containsNoCase(result.headers.at(contentType).second, QLatin1StringView("json"))) {
            result.json = parsed ? std::move(*parsed) : json::parse(result.rawBody);
            if (!result.json && result.statusCode >= 200 && result.statusCode < 300)
                fail(FailureCause::BadReply, QStringLiteral("the reply is not valid JSON"), true);
        }
        if (!failure && (result.statusCode < 200 || result.statusCode > 299)) {
            if (result.statusCode == 429) {
                result.request = request;
                holdAfter(result);
                // One moment for the deadline and the text: read twice, a millisecond between them
                // turned the server's 30 s into "29 с".
                const QDateTime now = QDateTime::currentDateTimeUtc();
                const auto wait = retryAfter(result, now);
                fail(FailureCause::BadStatus,
                     tooManyRequestsText(wait ? std::max<qint64>(1, (now.msecsTo(*wait) + 999) / 1000) : 0),
                     true);
            } else {
                fail(FailureCause::BadStatus, QStringLiteral("HTTP status %1").arg(result.statusCode), true);
            }
        }
        if (!failure && exchange->writeFailed)
            fail(FailureCause::Other,
                 QStringLiteral("the file cannot be written: %1").arg(request.downloadPath), true);
    }

    if (failure) {
        if (toFile)
            QFile::remove(request.downloadPath);
        for (const auto& interceptor : interceptors)
            interceptor->onFailure(*failure);
        throw HttpClientException(std::move(*failure));
    }
    result.request = std::move(request);
    for (const auto& interceptor : interceptors)
        interceptor->onReply(result);
    return result;
}

QCoro::Task<HttpReply> HttpTransport::sendDownload(HttpRequest request,
                                                   std::shared_ptr<const Interceptors> interceptors) {
    if (request.serial == 0)
        request.serial = newRequestSerial();
    for (const auto& interceptor : *interceptors)
        interceptor->onRequest(request);
    std::optional<HttpFailure> failure = heldFailure(request);
    HttpReply result;
    QFile file(request.downloadPath);
    if (!failure && !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        failure.emplace();
        failure->request = request;
        failure->cause = FailureCause::Other;
        failure->description = QStringLiteral("the file cannot be written: %1").arg(request.downloadPath);
    }
    if (!failure) {
        const int timeoutMs = http_limits::transferTimeoutMs();
        auto download = std::make_unique<DirectDownload>(QUrl(request.fullUrl()), request.headers, file,
                                                         timeoutMs, request.onReceiveProgress);
        DownloadDoneAwaiter done{download.get()};
        download->start();
        co_await done;
        file.close();
        const DirectDownload::Outcome& outcome = download->outcome();
        result.statusCode = outcome.statusCode;
        result.headers = outcome.headers;
        result.rawBody = outcome.body;
        const auto fail = [&](FailureCause cause, QString description, bool withReply) {
            failure.emplace();
            failure->request = request;
            failure->cause = cause;
            failure->description = std::move(description);
            if (withReply) {
                failure->reply = result;
                failure->reply->request = request;
            }
        };
        if (const auto type = headers::find(result.headers, QStringLiteral("content-type"));
            type && !result.rawBody.isEmpty() && containsNoCase(*type, QLatin1StringView("json")))
            result.json = json::parse(result.rawBody);
        if (outcome.failure) {
            fail(*outcome.failure, outcome.description, outcome.refusedRedirect.has_value());
        } else if (result.statusCode < 200 || result.statusCode > 299) {
            if (result.statusCode == 429) {
                result.request = request;
                holdAfter(result);
                // One moment for the deadline and the text: read twice, a millisecond between them
                // turned the server's 30 s into "29 с".
                const QDateTime now = QDateTime::currentDateTimeUtc();
                const auto wait = retryAfter(result, now);
                fail(FailureCause::BadStatus,
                     tooManyRequestsText(wait ? std::max<qint64>(1, (now.msecsTo(*wait) + 999) / 1000) : 0),
                     true);
            } else {
                fail(FailureCause::BadStatus, QStringLiteral("HTTP status %1").arg(result.statusCode), true);
            }
        }
    }
    if (failure) {
        // Nothing of a download that did not end well stays: a part of a file is no file.
        QFile::remove(request.downloadPath);
        for (const auto& interceptor : *interceptors)
            interceptor->onFailure(*failure);
        throw HttpClientException(std::move(*failure));
    }
    result.request = std::move(request);
    for (const auto& interceptor : *interceptors)
        interceptor->onReply(result);
    co_return result;
}

} // namespace zanth
