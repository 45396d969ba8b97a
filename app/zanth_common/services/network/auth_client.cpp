#include "auth_client.h"

#include "api_client.h"
#include "api_environment.h"
#include "zanth_common/services/settings/settings.h"

namespace zanth {

std::optional<TokenReply> tokensOf(const HttpReply& reply) {
    if (reply.statusCode != 200 || !reply.json || !reply.json->is_object())
        return std::nullopt;
    const auto& body = reply.json->get_object();
    const auto* access = body.if_contains("access_token");
    if (!access || !access->is_string() || access->get_string().empty())
        return std::nullopt;
    TokenReply tokens;
    tokens.accessToken = json::toQString(access->get_string());
    if (const auto* refresh = body.if_contains("refresh_token")) {
        if (!refresh->is_string() || refresh->get_string().empty())
            return std::nullopt;
        tokens.refreshToken = json::toQString(refresh->get_string());
    }
    return tokens;
}

bool namesAToken(const HttpReply& reply) {
    const auto* body = reply.json ? &*reply.json : nullptr;
    return json::find(body, "access_token") || json::find(body, "refresh_token");
}

namespace {

class AuthInterceptor final : public HttpInterceptor {
public:
    AuthInterceptor(Settings& settings, HeaderList appInfoHeaders, std::function<void()> tokenCallback,
                    RequestLogLinkPtr log)
        : m_settings(settings), m_appInfoHeaders(std::move(appInfoHeaders)),
          m_tokenCallback(std::move(tokenCallback)), m_log(std::move(log)) {}

    void onRequest(HttpRequest& request) override {
        headers::set(request.headers, QStringLiteral("Content-Type"),
                     QStringLiteral("application/x-www-form-urlencoded"));
        headers::set(request.headers, QStringLiteral("X-Requested-With"), QStringLiteral("XMLHttpRequest"));
        for (const auto& [name, value] : m_appInfoHeaders)
            headers::set(request.headers, name, value);
        headers::remove(request.headers, QStringLiteral("authorization"));
        addRequestIdHeader(m_settings, request.headers);
        if (auto* logs = m_log->get())
            logs->addLogRequest(request);
    }

    void onReply(const HttpReply& reply) override {
        // Only a reply with usable tokens replaces them: a second-factor step or a
        // malformed reply must not wipe the tokens of a signed-in user.
        if (const std::optional<TokenReply> tokens = tokensOf(reply)) {
            api_environment::storeTokens(
                m_settings, tokens->accessToken,
                tokens->refreshToken.value_or(api_environment::refreshToken(m_settings)));
            if (m_tokenCallback)
                m_tokenCallback();
        }
        if (auto* logs = m_log->get())
            logs->addLogResponse(reply);
    }

    void onFailure(const HttpFailure& failure) override {
        if (auto* logs = m_log->get())
            logs->addLogError(failure);
    }

private:
    Settings& m_settings;
    HeaderList m_appInfoHeaders;
    std::function<void()> m_tokenCallback;
    RequestLogLinkPtr m_log;
};

} // namespace

AuthClient::AuthClient(Settings& settings, HeaderList appInfoHeaders, std::function<void()> tokenCallback)
    : m_transport(std::make_unique<HttpTransport>()) {
    m_transport->addInterceptor(std::make_shared<AuthInterceptor>(settings, std::move(appInfoHeaders),
                                                                  std::move(tokenCallback), m_log));
}

AuthClient::~AuthClient() = default;

} // namespace zanth
