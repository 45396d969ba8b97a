#include "recording_io_client.h"

#include "api_client.h"
#include "api_environment.h"
#include "zanth_common/services/settings/settings.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMatrixHttp, "lumo.matrix.http")

namespace zanth {

namespace {

// The messenger's address carries its own query text; the log keeps it whole.
HttpRequest forLog(const HttpRequest& request) {
    HttpRequest copy = request;
    copy.url = request.fullUrl();
    copy.queryParameters.clear();
    copy.onReceiveProgress = nullptr;
    if (copy.raw) {
        // A body that is not JSON is left out of the log.
        copy.json = json::parse(*copy.raw);
        copy.raw.reset();
    }
    return copy;
}

class LoggerInterceptor final : public HttpInterceptor {
public:
    explicit LoggerInterceptor(std::shared_ptr<MatrixApiLogger> logger) : m_logger(std::move(logger)) {}
    void onRequest(HttpRequest&) override {}
    void onReply(const HttpReply& reply) override { m_logger->onResponse(reply); }
    // Failures of the messenger's requests are not recorded.
    void onFailure(const HttpFailure&) override {}

private:
    std::shared_ptr<MatrixApiLogger> m_logger;
};

} // namespace

bool MatrixApiLogger::isCanBeLogged(const QString& url) {
    return !url.contains(QLatin1String("_matrix/client/v3/sync?since"));
}

void MatrixApiLogger::onRequest(const HttpRequest& request) {
    if (!isCanBeLogged(request.fullUrl()))
        return;
    if (auto* logs = m_log->get())
        logs->addLogRequest(forLog(request));
}

void MatrixApiLogger::onResponse(const HttpReply& reply) {
    if (!isCanBeLogged(reply.request.fullUrl()))
        return;
    // A reply whose caller decodes it (the sync's) is JSON all the same.
    if (!reply.json && !reply.rawBody.isEmpty() && !reply.request.keepReplyBytes) {
        qCDebug(lcMatrixHttp) << "reply not logged: its body is not JSON";
        return;
    }
    if (auto* logs = m_log->get())
        logs->addLogResponse(reply, forLog(reply.request));
}

RecordingIOClient::RecordingIOClient(Settings& settings, TokenRefresher& refresher, HeaderList appInfoHeaders,
                                     std::shared_ptr<MatrixApiLogger> logger)
    : m_settings(settings), m_refresher(refresher), m_appInfoHeaders(std::move(appInfoHeaders)),
      m_logger(std::move(logger)), m_transport(std::make_unique<HttpTransport>()) {
    m_transport->addInterceptor(std::make_shared<LoggerInterceptor>(m_logger));
}

RecordingIOClient::~RecordingIOClient() = default;

QCoro::Task<HttpReply> RecordingIOClient::send(HttpRequest request) {
    for (const auto& [name, value] : m_appInfoHeaders)
        headers::set(request.headers, name, value);
    addRequestIdHeader(m_settings, request.headers);
    if (!api_environment::isAccessTokenValid(m_settings)) {
        auto refresh = m_refresher.relogin(request.fullUrl());
        const auto result = co_await std::move(refresh);
        if (result.isSuccess())
            headers::set(request.headers, QStringLiteral("authorization"),
                         QStringLiteral("Bearer ") + api_environment::accessToken(m_settings));
    }
    // The log finds the reply's entry by this serial, which the transport keeps.
    if (request.serial == 0)
        request.serial = newRequestSerial();
    m_logger->onRequest(request);
    auto sending = m_transport->send(std::move(request));
    co_return co_await std::move(sending);
}

std::unique_ptr<RecordingIOClient> createClient(Settings& settings, TokenRefresher& refresher,
                                                HeaderList appInfoHeaders,
                                                std::shared_ptr<MatrixApiLogger> logger) {
    return std::make_unique<RecordingIOClient>(settings, refresher, std::move(appInfoHeaders),
                                               std::move(logger));
}

} // namespace zanth
