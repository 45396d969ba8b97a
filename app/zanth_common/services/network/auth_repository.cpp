#include "auth_repository.h"

#include "api_environment.h"
#include "auth_client.h"
#include "load_result_mixin.h"
#include "secret_masking.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/settings/settings.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcAuth, "lumo.auth")

namespace zanth {

namespace {

const QString kReloginFailed =
    QStringLiteral("Не удалось обновить авторизационный токен. Пожалуйста, выполните авторизацию заново.");
const QString kLoginFailed = QStringLiteral("Не удалось авторизоваться");
constexpr qint64 kMaxRefreshBackOffMs = 60000;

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

LoadResult<bool> noConnectionFailure() {
    return LoadResult<bool>::failure(kReloginFailed + QLatin1Char('\n') + noConnectionText(), std::nullopt,
                                     true);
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
    : m_client(client), m_settings(settings), m_userErrors(userErrors), m_nowMs([] {
          static const QElapsedTimer started = [] {
              QElapsedTimer timer;
              timer.start();
              return timer;
          }();
          return started.elapsed();
      }) {}

bool AuthRepository::isRefreshUnavailable() const {
    return heldBack().has_value();
}

std::optional<LoadResult<bool>> AuthRepository::heldBack() const {
    if (!m_unavailableResult || m_nowMs() >= m_retryAtMs)
        return std::nullopt;
    return m_unavailableResult;
}

// 2, 4, 8 ... 60 s: an endpoint that is down is not asked again by every call meanwhile.
void AuthRepository::unavailable(const LoadResult<bool>& result) {
    m_unavailableInARow = std::min(m_unavailableInARow + 1, 6);
    const qint64 waitMs = std::min<qint64>(qint64(1000) << m_unavailableInARow, kMaxRefreshBackOffMs);
    m_retryAtMs = m_nowMs() + waitMs;
    m_unavailableResult = result;
    qCDebug(lcAuth) << "Relogin waits" << waitMs << "ms before the next try";
}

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
        if (tokensOf(reply)) {
            // The endpoint answers again: a refresh held back while it was down may go now.
            m_unavailableInARow = 0;
            m_unavailableResult.reset();
            co_return LoadResult<Auth2Factor>::success(Auth2Factor{});
        }
        // Tokens that are not usable texts: nothing was stored, so nothing succeeded.
        if (namesAToken(reply)) {
            qCDebug(lcAuth) << "sign-in reply with unusable tokens";
            co_return LoadResult<Auth2Factor>::failure(kLoginFailed);
        }
        const auto* body = reply.json ? &*reply.json : nullptr;
        // A list or a plain value is no answer of the token endpoint, and no fault of the program.
        if (body && !body->is_object() && !body->is_null()) {
            qCDebug(lcAuth) << "sign-in reply that is not a JSON object";
            co_return LoadResult<Auth2Factor>::failure(kLoginFailed);
        }
        const AuthResponse response = AuthResponse::fromJson(body);
        if (response.success) {
            // An empty recipient reads as "signed in" to the caller: without tokens and without
            // a code step there is nothing to go on.
            if (!response.data || response.data->recipient.isEmpty()) {
                qCDebug(lcAuth) << "sign-in reply without tokens and without a code step";
                co_return LoadResult<Auth2Factor>::failure(kLoginFailed);
            }
            co_return LoadResult<Auth2Factor>::success(*response.data);
        }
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

void AuthRepository::Flight::finish(const LoadResult<bool>& result) {
    if (signal.isCompleted())
        return;
    outcome = result;
    signal.complete();
}

QCoro::Task<LoadResult<bool>> AuthRepository::relogin(QString from) {
    qCDebug(lcAuth).noquote() << "Relogin initialized by" << masking::maskPairsInText(from);
    if (m_refresh && !m_refresh->signal.isCompleted()) {
        const std::shared_ptr<Flight> running = m_refresh;
        auto waiting = running->signal.wait();
        co_await waiting;
        // A lost connection is worth knowing: the caller then reports no connection, not a
        // stale token. Otherwise the caller checks the token itself.
        if (running->outcome && running->outcome->noConnection)
            co_return *running->outcome;
        co_return LoadResult<bool>::success(true);
    }
    if (api_environment::isRefreshTokenValid(m_settings)) {
        if (auto held = heldBack()) {
            qCDebug(lcAuth) << "Relogin held back: the token endpoint was unavailable";
            co_return *held;
        }
    }
    qCDebug(lcAuth) << "Relogin reloginCompleter started";
    const auto flight = std::make_shared<Flight>();
    m_refresh = flight;

    if (!api_environment::isRefreshTokenValid(m_settings)) {
        qCDebug(lcAuth) << "Relogin refresh is invalid";
        const auto result = LoadResult<bool>::failure(kReloginFailed);
        flight->finish(result);
        postUnauthorized();
        co_return result;
    }
    // Whatever holds the refresh up, its waiters are let go with the no-connection result at
    // the deadline; the refresh's own request has the same time-out.
    QTimer::singleShot(http_limits::transferTimeoutMs(), [flight] {
        if (!flight->signal.isCompleted())
            qCDebug(lcAuth) << "Relogin deadline passed";
        flight->finish(noConnectionFailure());
    });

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
        const HttpReply reply = co_await std::move(sending);
        if (!tokensOf(reply)) {
            // The stored tokens stay: the server answered, but with nothing usable.
            qCDebug(lcAuth) << "Relogin reply without usable tokens";
            const auto result = LoadResult<bool>::failure(kReloginFailed);
            flight->finish(result);
            co_return result;
        }
        qCDebug(lcAuth) << "Relogin succeded";
        m_unavailableInARow = 0;
        m_unavailableResult.reset();
        const auto result = LoadResult<bool>::success(true);
        flight->finish(result);
        co_return result;
    } catch (...) {
        thrown = std::current_exception();
    }
    try {
        std::rethrow_exception(thrown);
    } catch (const HttpClientException& e) {
        const HttpFailure& failure = e.failure();
        qCDebug(lcAuth).noquote() << "Relogin failed by http:" << failure.toString();
        const auto requestId = headers::find(failure.request.headers, QStringLiteral("x-request-id"));
        // A time-out is a connection that did not work out, like a lost one.
        if (failure.isSocketFailure() || failure.cause == FailureCause::Timeout) {
            auto result = noConnectionFailure();
            result.requestId = requestId;
            unavailable(result);
            flight->finish(result);
            co_return result;
        }
        // Only a refusal of the refresh token ends the session; a server error keeps it for the
        // next try.
        const bool refused = isRefusal(failure);
        if (refused) {
            api_environment::clearRefreshToken(m_settings);
            postUnauthorized();
        }
        // A refused 401 has been posted once already.
        const QString details =
            refused && failure.status() == 401 ? QString() : fetchExceptionDetails(failure, true, true);
        const auto result =
            LoadResult<bool>::failure(kReloginFailed + QLatin1Char('\n') + details, requestId);
        // No answer about the token: the tokens stay, and the next refresh waits.
        if (!refused && (!failure.reply || failure.status() >= 500))
            unavailable(result);
        flight->finish(result);
        co_return result;
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        qCDebug(lcAuth).noquote() << "Relogin failed:" << text;
        CrashReporter::instance().captureException(text);
        postUnauthorized();
        api_environment::clearRefreshToken(m_settings);
        const auto result = LoadResult<bool>::failure(text);
        flight->finish(result);
        co_return result;
    } catch (...) {
        flight->signal.complete();
        throw;
    }
}

} // namespace zanth
