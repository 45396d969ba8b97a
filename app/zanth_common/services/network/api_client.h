#pragma once

#include "http_transport.h"
#include "request_log.h"
#include "token_refresher.h"

#include <QCoroTask>

#include <memory>

namespace zanth {

class Settings;

struct RequestOptions {
    HeaderList headers;
};

// Puts "x-request-id" with a new random UUID on the headers when full tracing
// is on, unless the request already has one.
void addRequestIdHeader(const Settings& settings, HeaderList& headers);

// The one client of the company's REST services: checks the token, sets the
// standard headers, logs every exchange, and returns the reply or throws.
class ApiClient {
public:
    ApiClient(Settings& settings, HeaderList appInfoHeaders);
    ~ApiClient();

    // The stored back-end address, read anew at every call.
    QString backendUrl() const;

    QCoro::Task<HttpReply> get(QString url, RequestOptions options = {}, QueryParameters queryParameters = {},
                               bool checkTokenValid = true);
    QCoro::Task<HttpReply> post(QString url, std::optional<boost::json::value> data = {},
                                RequestOptions options = {}, QueryParameters queryParameters = {});
    QCoro::Task<HttpReply> put(QString url, std::optional<boost::json::value> data = {});
    QCoro::Task<HttpReply> patch(QString url, std::optional<boost::json::value> data = {});
    QCoro::Task<HttpReply> del(QString url, std::optional<boost::json::value> data = {},
                               RequestOptions options = {});
    // Streams the body into the file; a partly written file is deleted on failure.
    QCoro::Task<HttpReply> download(QString url, QString savePath,
                                    std::function<void(qint64, qint64)> onReceiveProgress = {},
                                    RequestOptions options = {});

    // Sends a prepared request through the token check and the interceptor.
    QCoro::Task<HttpReply> send(HttpRequest request, QString label, bool checkTokenValid = true);

    const HeaderList& appInfoHeaders() const { return m_appInfoHeaders; }
    void setRequestLog(RequestLog* log) { m_log->attach(log); }
    // Required before the first request that checks the token; it must outlive the client.
    void setTokenRefresher(TokenRefresher* refresher) { m_refresher = refresher; }

private:
    QCoro::Task<void> ensureToken(const HttpRequest& request, QString reason);
    QCoro::Task<HttpReply> sendAfterTokenCheck(HttpRequest request, QString label);

    Settings& m_settings;
    TokenRefresher* m_refresher = nullptr;
    HeaderList m_appInfoHeaders;
    RequestLogLinkPtr m_log = std::make_shared<RequestLogLink>();
    std::unique_ptr<HttpTransport> m_transport;
};

// Address tests of the image views.
bool isNetworkUrl(const std::optional<QString>& value);
bool isFileImage(const std::optional<QString>& text);
bool isAssetImage(const std::optional<QString>& text);

} // namespace zanth
