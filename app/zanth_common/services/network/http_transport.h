#pragma once

#include "http_types.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <memory>
#include <optional>
#include <vector>

namespace zanth {

namespace http_limits {
// A reply held in memory (every reply but a download's) is refused beyond this size.
inline constexpr qint64 kMaxReplyBytes = 64LL * 1024 * 1024;
// A reply body from this size on is read off the UI thread: its JSON parsed, and what a reader
// makes of it, on a worker. A long list (some 14,000 stories, 32 MB) held the window for a second.
inline constexpr qint64 kReadOnWorkerBytes = 256 * 1024;
inline constexpr int kDefaultTransferTimeoutMs = 30000;
// How long a server's Retry-After may hold a path at most, whatever it asks for.
inline constexpr int kMaxRetryAfterSeconds = 300;
// The deployment's "network.transferTimeoutMs", else 30 s: the whole exchange of a request,
// or, for a download or an upload of files, the longest pause without a byte moving.
int transferTimeoutMs();
} // namespace http_limits

// A plain HTTP client: replies decoded as JSON when they are JSON, and an interceptor chain
// around each request. Every request has a time-out; redirects are followed only within the
// request's own origin; a request that is not idempotent reaches the server at most once; a
// reply cut short is a failure; after a 429 the same method and path are not asked again before
// its Retry-After has passed (300 s at most), while every other call goes on.
class HttpTransport {
public:
    HttpTransport();
    ~HttpTransport();

    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    void clearInterceptors();

    // Throws HttpClientException for a failure, a status outside 200 to 299 included.
    QCoro::Task<HttpReply> send(HttpRequest request);
    // Requests of every transport of the process not yet answered: a page whose content is still
    // on its way is not judged by what it shows yet.
    static int requestsInFlight();

    QNetworkAccessManager& manager() { return *m_manager; }

    class Watchdog;

private:
    using Interceptors = std::vector<std::shared_ptr<HttpInterceptor>>;
    struct Started;
    Started start(HttpRequest& request, const Interceptors& interceptors);
    // parsed: the body's JSON when it was parsed already (off the UI thread, for a long body).
    HttpReply finish(HttpRequest request, const Interceptors& interceptors, Started& started,
                     std::optional<std::optional<boost::json::value>> parsed = std::nullopt);
    // A GET into a file: read off the connection by DirectDownload, which checks the reply's framing.
    QCoro::Task<HttpReply> sendDownload(HttpRequest request,
                                        std::shared_ptr<const Interceptors> interceptors);

    struct Hold {
        QDateTime until;
        HttpReply reply;
    };
    static QString holdKey(const QByteArray& method, const QString& url);
    void holdAfter(const HttpReply& reply);
    std::optional<HttpFailure> heldFailure(const HttpRequest& request);

    // Declared first, so that it is still there while the manager's replies go.
    std::shared_ptr<Watchdog> m_watchdog;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    // Replaced, never changed in place: a request keeps the list it started with for the price of
    // one reference.
    std::shared_ptr<const Interceptors> m_interceptors = std::make_shared<const Interceptors>();
    QHash<QString, Hold> m_holds; // by holdKey()
    std::optional<HeaderList> m_lastRequestHeaders;
    QNetworkRequest m_lastNetworkRequest;
};

// When the server asks the client to wait (Retry-After: seconds or an HTTP date); none without it.
std::optional<QDateTime> retryAfter(const HttpReply& reply, const QDateTime& now);

FailureCause failureCauseOf(int networkError);

} // namespace zanth
