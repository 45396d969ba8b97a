#include "login_state.h"

#include "dynamic_configs_state.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/settings/backends.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcLogin, "lumo.login")

namespace zanth {

namespace {

const QString kAuthFailed = QStringLiteral("Ошибка авторизации\n");

QString retryNote(const std::optional<Auth2Factor>& factor) {
    if (!factor || !factor->canSendNewCodeDate)
        return {};
    return QStringLiteral("\nПовторите попытку не ранее, чем ") +
           ExtDateTime::ruFormatAtWithoutYear(factor->canSendNewCodeDate->toLocalTime()).toLower();
}

} // namespace

bool LoginState::SecondFactor::operator==(const SecondFactor& other) const {
    if (value.has_value() != other.value.has_value())
        return false;
    return !value || (value->recipient == other.value->recipient &&
                      value->canSendNewCodeDate == other.value->canSendNewCodeDate &&
                      value->attemptRemain == other.value->attemptRemain);
}

const QString LoginState::kStandConfigsFailed =
    QStringLiteral("Произошла ошибка\nНе удалось загрузить конфигурацию стенда.");

LoginState::LoginState(Settings& settings, AuthRepository& auth, UsersRepository& users,
                       LegacyUsersRepository& legacyUsers, DynamicConfigsState& configs, QObject* parent)
    : NetworkState(parent), m_settings(settings), m_auth(auth), m_users(users), m_legacyUsers(legacyUsers),
      m_configs(configs), m_app(settings.app()) {
    reserveBindingStorage(this, m_domain, m_hasAgreement, m_auth2Factor, m_password, m_isMarketPlaceUser,
                          m_domainErrorDetails);
    spawn(this, m_loginField.initialize(m_settings.login().value_or(QString())),
          "ZanthTextFieldStateLocal::initialize");
    spawn(this, m_passwordField.initialize(), "ZanthPasswordTextFieldState::initialize");
    m_domain = LoginDomainExt::fromValue(m_settings.domain());

    m_password.setBinding([this] { return m_passwordField.text(); });
    m_isMarketPlaceUser.setBinding([this] {
        return m_loginField.text().trimmed().section(QLatin1Char('@'), 0, 0) == Settings::marketPlaceLogin();
    });
    m_domainErrorDetails.setBinding([this] { return LoginDomainExt::errorMessageDetails(m_domain, m_app); });
    lendDomainErrorDetails();
}

void LoginState::lendDomainErrorDetails() {
    // The repository outlives the store, and a later store may lend its own hint.
    m_auth.domainErrorDetails = [this, guard = m_lifetime.guard()] {
        return guard.alive() ? domainErrorDetails() : QString();
    };
}

QCoro::Task<void> LoginState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    lendDomainErrorDetails();
    if (!isZanth())
        co_return;
    spawn(&m_configs, m_configs.loadDynamicConfigs(), "DynamicConfigsState::loadDynamicConfigs");
}

QCoro::Task<void> LoginState::dispose() {
    m_lifetime.end();
    {
        PropertyBatch batch;
        m_auth2Factor = SecondFactor{};
        m_hasAgreement = true;
        setLoading(false);
    }
    m_loginField.setControllerText(m_settings.login().value_or(QString()));
    m_passwordField.reset();
    co_return;
}

LoginDomain LoginState::setDomain(std::optional<LoginDomain> value) {
    m_domain = value.value_or(LoginDomain::go);
    return m_domain;
}

bool LoginState::setHasAgreement(bool value) {
    m_hasAgreement = value;
    return value;
}

QString LoginState::username() const {
    const QString login = m_loginField.text();
    if (!isZanth())
        return login;
    const LoginDomain chosen = m_domain;
    if (chosen == LoginDomain::corvane && m_settings.backend() == Backends::fakeProd)
        return login + fakeProdCorvaneValue();
    return login + LoginDomainExt::value(chosen);
}

bool LoginState::hasValidAccessToken() const {
    return m_settings.isAccessTokenValid();
}

void LoginState::clearTokens() {
    m_settings.setAccessToken(QString());
    m_settings.setRefreshToken(QString());
}

void LoginState::failSignIn(const QString& text) {
    PropertyBatch batch;
    setError(text);
    setLoading(false);
}

QCoro::Task<void> LoginState::login() {
    const auto guard = m_lifetime.guard();
    if (!guard.alive()) {
        qCWarning(lcLogin) << "sign-in asked of a disposed login form; ignored until it is initialised";
        co_return;
    }
    clearTokens();
    {
        PropertyBatch batch;
        clearError();
        m_auth2Factor = SecondFactor{};
        setLoading(true);
    }

    if (isZanth() && isMarketPlaceUser()) {
        m_settings.setBackendUri(QUrl(BackendsName::fullUrl(Backends::dev)));
        auto reloading = m_configs.reloadDynamicConfigs();
        co_await std::move(reloading);
        if (!guard.alive())
            co_return;
        if (!m_configs.isConfigsLoaded()) {
            failSignIn(kStandConfigsFailed);
            co_return;
        }
    }
    // The crypto set-up that precedes a sign-in does nothing in this system.

    lendDomainErrorDetails();
    auto signingIn = m_auth.login(username(), password());
    const LoadResult<Auth2Factor> result = co_await std::move(signingIn);
    if (!guard.alive())
        co_return;

    if (!result.isSuccess()) {
        PropertyBatch batch;
        failSignIn(result.errorMessage() + retryNote(result.data));
        setRequestId(result.requestId.value_or(QString()));
    }

    try {
        if (!m_settings.accessToken().isEmpty()) {
            auto storing = storeSignedInUser();
            const BaseLoadResult stored = co_await std::move(storing);
            if (!guard.alive())
                co_return;
            if (!stored.isSuccess()) {
                // Tokens without the employee would open the app for a user it cannot show.
                clearTokens();
                PropertyBatch batch;
                failSignIn(kAuthFailed + QLatin1Char('\n') + domainErrorDetails());
                setRequestId(stored.requestId.value_or(QString()));
            }
        } else {
            m_auth2Factor = SecondFactor{result.data};
        }
    } catch (const std::exception& e) {
        qCDebug(lcLogin) << "checking the token after sign-in failed:" << e.what();
    } catch (...) {
        qCDebug(lcLogin) << "checking the token after sign-in failed";
    }
    if (guard.alive())
        setLoading(false);
}

QCoro::Task<BaseLoadResult> LoginState::storeSignedInUser() {
    const auto guard = m_lifetime.guard();
    const Backends backend = m_settings.backend();
    LoadResult<ZanthUser> user;
    if (backend == Backends::mtest || backend == Backends::fakeProd) {
        auto loading = m_legacyUsers.loadCurrentUser();
        user = co_await std::move(loading);
    } else {
        auto loading = m_users.loadCurrentUser();
        user = co_await std::move(loading);
    }
    if (!guard.alive() || !user.isSuccess() || !user.data) {
        BaseLoadResult failed = user;
        if (failed.isSuccess())
            failed.error = QString();
        co_return failed;
    }
    m_settings.setUser(*user.data);
    m_settings.setLogin(m_loginField.text().trimmed());
    m_settings.setDomain(LoginDomainExt::value(m_domain));
    // The user statistics sent after sign-in have no effect in this system.
    co_return BaseLoadResult{};
}

} // namespace zanth
