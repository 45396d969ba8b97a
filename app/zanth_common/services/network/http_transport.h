#pragma once

#include "http_types.h"

#include <QCoroTask>
#include <QNetworkAccessManager>

#include <memory>
#include <vector>

namespace zanth {

// A plain HTTP client: default options (no base address, no time-outs), replies
// decoded as JSON when they are JSON, and an interceptor chain around each request.
class HttpTransport {
public:
    HttpTransport();
    ~HttpTransport();

    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    void clearInterceptors();

    // Throws HttpClientException for a failure, a status outside 200 to 299 included.
    QCoro::Task<HttpReply> send(HttpRequest request);

    QNetworkAccessManager& manager() { return *m_manager; }

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::vector<std::shared_ptr<HttpInterceptor>> m_interceptors;
};

FailureCause failureCauseOf(int networkError);

} // namespace zanth
