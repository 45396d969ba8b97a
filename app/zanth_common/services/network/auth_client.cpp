#include "auth_client.h"

#include "api_client.h"
#include "api_environment.h"
#include "zanth_common/services/settings/settings.h"

namespace zanth {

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
        // Only a reply that carries tokens replaces them: a second-factor step
        // must not wipe the tokens of a signed-in user.
        if (reply.statusCode == 200 && reply.json && reply.json->is_object()) {
            const auto& body = reply.json->get_object();
            if (const auto* access = body.if_contains("access_token"); access && !access->is_null()) {
                const auto* refresh = body.if_contains("refresh_token");
                api_environment::storeTokens(m_settings, json::textForm(*access),
                                             refresh && !refresh->is_null() ? json::textForm(*refresh)
                                                                            : QString());
                if (m_tokenCallback)
                    m_tokenCallback();
            }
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
