#include "api_client.h"

#include "api_environment.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/settings.h"

#include <QUrl>
#include <QUuid>

#include <stdexcept>

namespace zanth {

namespace {

void appendRequestId(HeaderList& list) {
    if (headers::find(list, QStringLiteral("x-request-id")))
        return;
    list.append({QStringLiteral("x-request-id"), QUuid::createUuid().toString(QUuid::WithoutBraces)});
}

// The standard headers, the request id and the log, for every request of the client.
class ApiInterceptor final : public HttpInterceptor {
public:
    ApiInterceptor(const Settings& settings, HeaderList appInfoHeaders, RequestLogLinkPtr log)
        : m_settings(settings), m_appInfoHeaders(std::move(appInfoHeaders)), m_log(std::move(log)) {
        headers::set(m_standardHeaders, QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        headers::set(m_standardHeaders, QStringLiteral("X-Requested-With"), QStringLiteral("XMLHttpRequest"));
        for (const auto& [name, value] : m_appInfoHeaders)
            headers::set(m_standardHeaders, name, value);
        m_standardHeadersOnly = !headers::find(m_standardHeaders, QStringLiteral("authorization")) &&
                                !headers::find(m_standardHeaders, QStringLiteral("x-request-id"));
        // The settings announce every change of a stored value: what was read from them is read
        // again at the next request after one.
        m_settingsWatch =
            QObject::connect(&m_settings, &StorageSettings::valueChanged, [this] { m_settingsRead = false; });
    }
    ~ApiInterceptor() override { QObject::disconnect(m_settingsWatch); }
    ApiInterceptor(const ApiInterceptor&) = delete;
    ApiInterceptor& operator=(const ApiInterceptor&) = delete;

    void onRequest(HttpRequest& request) override {
        readSettings();
        // Only the back end's own origin ever sees the token.
        const bool toBackend = isBackendOrigin(request.url);
        if (request.headers.isEmpty() && !request.multipart && m_standardHeadersOnly) {
            // Most requests bring no headers of their own: then the standard ones, worked out
            // once per token, are the whole list, shared with every such request.
            request.headers = toBackend ? backendHeaders() : m_standardHeaders;
        } else {
            // A multipart body carries its own type with the boundary.
            if (!request.multipart)
                headers::set(request.headers, QStringLiteral("Content-Type"),
                             QStringLiteral("application/json"));
            headers::set(request.headers, QStringLiteral("X-Requested-With"),
                         QStringLiteral("XMLHttpRequest"));
            for (const auto& [name, value] : m_appInfoHeaders)
                headers::set(request.headers, name, value);
            if (toBackend)
                headers::set(request.headers, QStringLiteral("authorization"), bearer());
            else
                headers::remove(request.headers, QStringLiteral("authorization"));
        }
        if (m_fullCoverage)
            appendRequestId(request.headers);
        if (auto* logs = m_log->get())
            logs->addLogRequest(request);
    }
    void onReply(const HttpReply& reply) override {
        if (auto* logs = m_log->get()) {
            logs->logToSentryUnsuccess(reply);
            logs->addLogResponse(reply);
        }
    }
    void onFailure(const HttpFailure& failure) override {
        if (auto* logs = m_log->get())
            logs->addLogError(failure);
    }

private:
    // The token, the back-end address and the crash-report coverage, as stored now. The default
    // back end comes from the deployment, which announces its changes by its revision.
    void readSettings() {
        if (m_settingsRead && m_deploymentRevision == Deployment::revision())
            return;
        m_settingsRead = true;
        m_deploymentRevision = Deployment::revision();
        m_fullCoverage = api_environment::fullSentryCoverage(m_settings);
        const QString token = api_environment::accessToken(m_settings);
        if (m_bearer.isNull() || token != m_bearerToken) {
            m_bearerToken = token;
            m_bearer = QStringLiteral("Bearer ") + token;
            m_backendHeaders.clear();
        }
        const QString backend = api_environment::backendUrl(m_settings);
        if (m_backend.isNull() || backend != m_backend) {
            m_backend = backend.isNull() ? QStringLiteral("") : backend;
            m_backendOrigin = originOf(backend);
        }
    }
    const QString& bearer() const { return m_bearer; }
    const HeaderList& backendHeaders() {
        const QString& value = bearer();
        if (m_backendHeaders.isEmpty()) {
            m_backendHeaders.reserve(m_standardHeaders.size() + 1);
            m_backendHeaders.append(m_standardHeaders);
            m_backendHeaders.append({QStringLiteral("authorization"), value});
        }
        return m_backendHeaders;
    }

    bool isBackendOrigin(const QString& url) const {
        if (m_backendOrigin.isEmpty())
            return false;
        // Most addresses are the back end's own followed by a path: no need to parse them.
        if (url.startsWith(m_backend)) {
            if (url.size() == m_backend.size())
                return true;
            const QChar next = url.at(m_backend.size());
            if (next == QLatin1Char('/') || next == QLatin1Char('?') || next == QLatin1Char('#'))
                return true;
        }
        return originOf(url) == m_backendOrigin;
    }

    const Settings& m_settings;
    HeaderList m_appInfoHeaders;
    RequestLogLinkPtr m_log;
    HeaderList m_standardHeaders;
    bool m_standardHeadersOnly = false;
    QMetaObject::Connection m_settingsWatch;
    bool m_settingsRead = false;
    quint64 m_deploymentRevision = 0;
    bool m_fullCoverage = false;
    QString m_bearerToken;
    QString m_bearer;
    HeaderList m_backendHeaders; // the standard ones and the token's; empty until asked for
    QString m_backend;
    QString m_backendOrigin;
};

HttpRequest makeRequest(QByteArray method, QString url, std::optional<boost::json::value> data = {},
                        HeaderList extraHeaders = {}, QueryParameters query = {}) {
    HttpRequest request;
    request.method = std::move(method);
    request.url = std::move(url);
    request.json = std::move(data);
    request.headers = std::move(extraHeaders);
    request.queryParameters = std::move(query);
    return request;
}

} // namespace

void addRequestIdHeader(const Settings& settings, HeaderList& list) {
    if (api_environment::fullSentryCoverage(settings))
        appendRequestId(list);
}

ApiClient::ApiClient(Settings& settings, HeaderList appInfoHeaders)
    : m_settings(settings), m_appInfoHeaders(std::move(appInfoHeaders)),
      m_transport(std::make_unique<HttpTransport>()) {
    m_transport->addInterceptor(std::make_shared<ApiInterceptor>(m_settings, m_appInfoHeaders, m_log));
}

ApiClient::~ApiClient() = default;

QString ApiClient::backendUrl() const {
    return api_environment::backendUrl(m_settings);
}

QCoro::Task<void> ApiClient::ensureToken(const HttpRequest& request, QString reason) {
    // Checked even while the token is valid: a wiring fault shows at the first request, not
    // when the token first expires.
    if (!m_refresher)
        throw std::logic_error("ApiClient: no token refresher attached");
    if (api_environment::isAccessTokenValid(m_settings))
        co_return;
    auto refresh = m_refresher->relogin(reason);
    const LoadResult<bool> refreshed = co_await std::move(refresh);
    if (api_environment::isAccessTokenValid(m_settings))
        co_return;
    // A refresh that could not reach the server is a lost connection, not a stale token.
    if (refreshed.noConnection) {
        HttpFailure failure;
        failure.request = request;
        failure.cause = FailureCause::Connection;
        failure.description = QStringLiteral("the token could not be refreshed: no connection");
        throw HttpClientException(std::move(failure));
    }
    // Nor is a token endpoint that is down: the tokens are kept, and the call says the server failed.
    if (m_refresher->isRefreshUnavailable()) {
        HttpFailure failure;
        failure.request = request;
        failure.cause = FailureCause::Other;
        failure.description =
            QStringLiteral("the token could not be refreshed: the token endpoint is unavailable");
        throw HttpClientException(std::move(failure));
    }
    throw TokenInvalidException();
}

QCoro::Task<HttpReply> ApiClient::send(HttpRequest request, QString label, bool checkTokenValid) {
    if (checkTokenValid && (!m_refresher || !api_environment::isAccessTokenValid(m_settings)))
        return sendAfterTokenCheck(std::move(request), std::move(label));
    // With a valid token the transport's task is the caller's: no layer of its own to pass through.
    return m_transport->send(std::move(request));
}

QCoro::Task<HttpReply> ApiClient::sendAfterTokenCheck(HttpRequest request, QString label) {
    auto check = ensureToken(request, label + request.url);
    co_await std::move(check);
    auto sending = m_transport->send(std::move(request));
    co_return co_await std::move(sending);
}

QCoro::Task<HttpReply> ApiClient::get(QString url, RequestOptions options, QueryParameters queryParameters,
                                      bool checkTokenValid) {
    return send(makeRequest(QByteArrayLiteral("GET"), std::move(url), {}, std::move(options.headers),
                            std::move(queryParameters)),
                QStringLiteral("GET: "), checkTokenValid);
}

QCoro::Task<HttpReply> ApiClient::post(QString url, std::optional<boost::json::value> data,
                                       RequestOptions options, QueryParameters queryParameters) {
    return send(makeRequest(QByteArrayLiteral("POST"), std::move(url), std::move(data),
                            std::move(options.headers), std::move(queryParameters)),
                QStringLiteral("POST: "));
}

QCoro::Task<HttpReply> ApiClient::put(QString url, std::optional<boost::json::value> data) {
    return send(makeRequest(QByteArrayLiteral("PUT"), std::move(url), std::move(data)),
                QStringLiteral("PUT: "));
}

QCoro::Task<HttpReply> ApiClient::patch(QString url, std::optional<boost::json::value> data) {
    return send(makeRequest(QByteArrayLiteral("PATCH"), std::move(url), std::move(data)),
                QStringLiteral("PATCH: "));
}

QCoro::Task<HttpReply> ApiClient::del(QString url, std::optional<boost::json::value> data,
                                      RequestOptions options) {
    return send(
        makeRequest(QByteArrayLiteral("DELETE"), std::move(url), std::move(data), std::move(options.headers)),
        QStringLiteral("DELETE: "));
}

QCoro::Task<HttpReply> ApiClient::download(QString url, QString savePath,
                                           std::function<void(qint64, qint64)> onReceiveProgress,
                                           RequestOptions options) {
    HttpRequest request =
        makeRequest(QByteArrayLiteral("GET"), std::move(url), {}, std::move(options.headers));
    request.downloadPath = std::move(savePath);
    request.onReceiveProgress = std::move(onReceiveProgress);
    return send(std::move(request), QStringLiteral("DOWNLOAD: "));
}

bool isNetworkUrl(const std::optional<QString>& value) {
    return value && value->contains(QLatin1String("http"));
}

bool isFileImage(const std::optional<QString>& text) {
    return text && text->startsWith(QLatin1String("file:///"));
}

bool isAssetImage(const std::optional<QString>& text) {
    return text && text->contains(QLatin1String("asset"));
}

} // namespace zanth
