#pragma once

#include "http_transport.h"
#include "request_log.h"
#include "token_refresher.h"

#include <QCoroTask>

#include <memory>

namespace zanth {

class Settings;

// Feeds the request log from the messenger's plain requests and replies.
class MatrixApiLogger {
public:
    // The incremental sync polls are never logged.
    static bool isCanBeLogged(const QString& url);
    void onRequest(const HttpRequest& request);
    void onResponse(const HttpReply& reply);
    void setRequestLog(RequestLog* log) { m_log->attach(log); }

private:
    RequestLogLinkPtr m_log = std::make_shared<RequestLogLink>();
};

// The messenger's HTTP client: the application headers, the request id, a token
// refresh when the token is too old, and the request log.
class RecordingIOClient {
public:
    // The settings and the refresher must outlive the client.
    RecordingIOClient(Settings& settings, TokenRefresher& refresher, HeaderList appInfoHeaders,
                      std::shared_ptr<MatrixApiLogger> logger);
    ~RecordingIOClient();

    // The request's own "authorization" header stays unless a refresh just renewed the token.
    QCoro::Task<HttpReply> send(HttpRequest request);

private:
    Settings& m_settings;
    TokenRefresher& m_refresher;
    HeaderList m_appInfoHeaders;
    std::shared_ptr<MatrixApiLogger> m_logger;
    std::unique_ptr<HttpTransport> m_transport;
};

std::unique_ptr<RecordingIOClient> createClient(Settings& settings, TokenRefresher& refresher,
                                                HeaderList appInfoHeaders,
                                                std::shared_ptr<MatrixApiLogger> logger);

} // namespace zanth
