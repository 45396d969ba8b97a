#pragma once

#include "http_transport.h"
#include "request_log.h"

#include <functional>
#include <memory>

namespace zanth {

class Settings;

// The HTTP client of the token endpoint: form bodies, no bearer token, and the
// tokens of every successful token reply stored.
class AuthClient {
public:
    AuthClient(Settings& settings, HeaderList appInfoHeaders, std::function<void()> tokenCallback);
    ~AuthClient();

    HttpTransport& transport() { return *m_transport; }
    void setRequestLog(RequestLog* log) { m_log->attach(log); }

private:
    RequestLogLinkPtr m_log = std::make_shared<RequestLogLink>();
    std::unique_ptr<HttpTransport> m_transport;
};

} // namespace zanth
