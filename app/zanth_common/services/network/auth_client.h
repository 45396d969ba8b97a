#pragma once

#include "http_transport.h"
#include "request_log.h"

#include <functional>
#include <memory>

namespace zanth {

class Settings;

struct TokenReply {
    QString accessToken;
    std::optional<QString> refreshToken; // none: the stored one stays
};

// The tokens of a token reply: status 200 and a JSON object whose "access_token" is a non-empty
// text and whose "refresh_token" is absent or a non-empty text. None for anything else, which
// then changes no stored token.
std::optional<TokenReply> tokensOf(const HttpReply& reply);
// True when the reply's body names a token at all, usable or not.
bool namesAToken(const HttpReply& reply);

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
