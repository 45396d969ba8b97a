#include "auth_repository.h"

#include "api_environment.h"
#include "auth_client.h"
#include "load_result_mixin.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/settings/settings.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAuth, "lumo.auth")

namespace zanth {

namespace {

const QString kReloginFailed =
    QStringLiteral("Не удалось обновить авторизационный токен. Пожалуйста, выполните авторизацию заново.");
const QString kLoginFailed = QStringLiteral("Не удалось авторизоваться");

void postUnauthorized() {
    EventBus::instance().post(UnauthorizedException{QStringLiteral("Ошибка авторизации\n")});
}

bool isRefusal(const HttpFailure& failure) {
    if (failure.status() == 401)
        return true;
    if (failure.status() != 400 || !failure.reply || !failure.reply->json)
        return false;
    const auto* error = json::find(&*failure.reply->json, "error");
    return error && error->is_string() && error->get_string() == "invalid_grant";
}

HttpRequest tokenRequest(QString url, QList<FormField> form) {
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.form = std::move(form);
    return request;
}

} // namespace

AuthRepository::AuthRepository(AuthClient& client, Settings& settings, const UserErrors& userErrors)
    : m_client(client), m_settings(settings), m_userErrors(userErrors) {}

QString AuthRepository::urlPath() const {
    return QStringLiteral("/auth/realms/") + api_environment::realm(m_settings) +
           QStringLiteral("/protocol/openid-connect/token");
}

QString AuthRepository::tokenUrl() const {
    return api_environment::backendUrl(m_settings) + urlPath();
}

QString AuthRepository::scope() const {
    return api_environment::isVeskFlavour(m_settings) ? QStringLiteral("offline_access openid")
                                                      : QStringLiteral("offline_access");
}

QCoro::Task<LoadResult<Auth2Factor>> AuthRepository::login(QString username, QString password,
                                                           std::optional<QString> authCode) {
    QList<FormField> form = {
        {QStringLiteral("client_secret"), api_environment::clientSecret(m_settings)},
        {QStringLiteral("grant_type"), QStringLiteral("password")},
        {QStringLiteral("client_id"), api_environment::clientId(m_settings)},
        {QStringLiteral("scope"), scope()},
        {QStringLiteral("username"), username},
        {QStringLiteral("password"), password},
    };
    if (authCode)
        form.append({QStringLiteral("auth_code"), *authCode});

    std::exception_ptr thrown;
    try {
        auto sending = client().transport().send(tokenRequest(tokenUrl(), std::move(form)));
        const HttpReply reply = co_await std::move(sending);
        const auto* body = reply.json ? &*reply.json : nullptr;
        if (json::find(body, "access_token"))
            co_return LoadResult<Auth2Factor>::success(Auth2Factor{});
        const AuthResponse response = AuthResponse::fromJson(body);
        if (response.success)
            co_return LoadResult<Auth2Factor>::success(response.data.value_or(Auth2Factor{}));
        QString text = kLoginFailed + QStringLiteral("\nНе удалось отправить код подтверждения");
        if (auto texts = m_userErrors.fetchErrorMessagesByErrorCode(response.errors))
            text = *texts;
        auto result = LoadResult<Auth2Factor>::failure(text);
        result.data = response.data;
        co_return result;
    } catch (...) {
        thrown = std::current_exception();
    }
    try {
        std::rethrow_exception(thrown);
    } catch (const HttpClientException& e) {
        const HttpFailure& failure = e.failure();
        qCDebug(lcAuth).noquote() << failure.toString();
        const auto requestId = headers::find(failure.request.headers, QStringLiteral("x-request-id"));
        if (failure.status() == 401) {
            const QString hint = domainErrorDetails ? domainErrorDetails() : QString();
            co_return LoadResult<Auth2Factor>::failure(QStringLiteral("Ошибка авторизации\n\n") + hint,
                                                       requestId);
        }
        co_return LoadResult<Auth2Factor>::failure(kLoginFailed + QLatin1Char('\n') +
                                                       fetchExceptionDetails(failure, true, true),
                                                   requestId, failure.isSocketFailure());
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        CrashReporter::instance().captureException(text);
        qCDebug(lcAuth).noquote() << tokenUrl() << text;
        co_return LoadResult<Auth2Factor>::failure(kLoginFailed + QLatin1Char('\n') + text);
    }
}

QCoro::Task<LoadResult<bool>> AuthRepository::relogin(QString from) {
    qCDebug(lcAuth).noquote() << "Relogin initialized by" << from;
    if (m_refresh && !m_refresh->isCompleted()) {
        auto waiting = m_refresh->wait();
        co_await waiting;
        co_return LoadResult<bool>::success(true);
    }
    qCDebug(lcAuth) << "Relogin reloginCompleter started";
    m_refresh.emplace();
    Completer signal = *m_refresh; // shares the state: completing either completes both

    if (!api_environment::isRefreshTokenValid(m_settings)) {
        qCDebug(lcAuth) << "Relogin refresh is invalid";
        signal.complete();
        postUnauthorized();
        co_return LoadResult<bool>::failure(kReloginFailed);
    }

    const QList<FormField> form = {
        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
        {QStringLiteral("client_secret"), api_environment::clientSecret(m_settings)},
        {QStringLiteral("client_id"), api_environment::clientId(m_settings)},
        {QStringLiteral("scope"), scope()},
        {QStringLiteral("refresh_token"), api_environment::refreshToken(m_settings)},
    };
    std::exception_ptr thrown;
    try {
        auto sending = client().transport().send(tokenRequest(tokenUrl(), form));
        co_await std::move(sending);
        qCDebug(lcAuth) << "Relogin succeded";
        signal.complete();
        co_return LoadResult<bool>::success(true);
    } catch (...) {
        thrown = std::current_exception();
    }
    try {
        std::rethrow_exception(thrown);
    } catch (const HttpClientException& e) {
        const HttpFailure& failure = e.failure();
        qCDebug(lcAuth).noquote() << "Relogin failed by http:" << failure.toString();
        // Only a refusal of the refresh token ends the session; a lost connection,
        // a time-out or a server error keeps it for the next try.
        const bool refused = isRefusal(failure);
        if (refused) {
            api_environment::clearRefreshToken(m_settings);
            postUnauthorized();
        }
        const QString details = fetchExceptionDetails(failure, true, true);
        signal.complete();
        co_return LoadResult<bool>::failure(
            kReloginFailed + QLatin1Char('\n') + details,
            headers::find(failure.request.headers, QStringLiteral("x-request-id")),
            failure.isSocketFailure());
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        qCDebug(lcAuth).noquote() << "Relogin failed:" << text;
        CrashReporter::instance().captureException(text);
        postUnauthorized();
        api_environment::clearRefreshToken(m_settings);
        signal.complete();
        co_return LoadResult<bool>::failure(text);
    } catch (...) {
        signal.complete();
        throw;
    }
}

} // namespace zanth
