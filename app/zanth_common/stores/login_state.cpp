#include "login_state.h"

#include "dynamic_configs_state.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/repositories/users_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/backends.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/ext_date_time.h"

#include <QLoggingCategory>
#include <QPointer>

#include <exception>

Q_LOGGING_CATEGORY(lcLogin, "lumo.login")

namespace zanth {

namespace {

const QString kAuthFailed = QStringLiteral("Ошибка авторизации\n");
const QString kLoginFailed = QStringLiteral("Не удалось авторизоваться");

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

LoginState::LoginState(Settings* settings, DynamicConfigsState* configs, QObject* parent)
    : NetworkState(parent), m_settings(settings ? settings : &ServiceRegistry::instance().get<Settings>()),
      m_configs(configs), m_app(m_settings->app()) {
    auto initLogin = m_loginField.initialize(m_settings->login().value_or(QString()));
    auto initPassword = m_passwordField.initialize();
    m_domain = LoginDomainExt::fromValue(m_settings->domain());

    m_password.setBinding([this] { return m_passwordField.text(); });
    m_isMarketPlaceUser.setBinding([this] {
        return m_loginField.text().trimmed().section(QLatin1Char('@'), 0, 0) == Settings::marketPlaceLogin();
    });
    m_domainErrorDetails.setBinding([this] { return LoginDomainExt::errorMessageDetails(m_domain, m_app); });

    if (auto* auth = ServiceRegistry::instance().find<AuthRepository>()) {
        QPointer<LoginState> self(this);
        auth->domainErrorDetails = [self] { return self ? self->domainErrorDetails() : QString(); };
    }
}

DynamicConfigsState* LoginState::configs() const {
    return m_configs ? m_configs : ServiceRegistry::instance().find<DynamicConfigsState>();
}

QCoro::Task<void> LoginState::initialize() {
    if (!isZanth())
        co_return;
    if (DynamicConfigsState* state = configs()) {
        auto loading = state->loadDynamicConfigs();
        Q_UNUSED(loading);
    }
}

QCoro::Task<void> LoginState::dispose() {
    {
        PropertyBatch batch;
        m_auth2Factor = SecondFactor{};
        m_hasAgreement = true;
    }
    m_loginField.setControllerText(m_settings->login().value_or(QString()));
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
    if (chosen == LoginDomain::corvane && m_settings->backend() == Backends::fakeProd)
        return login + fakeProdCorvaneValue();
    return login + LoginDomainExt::value(chosen);
}

bool LoginState::hasValidAccessToken() const {
    return m_settings->isAccessTokenValid();
}

void LoginState::clearTokens() {
    m_settings->setAccessToken(QString());
    m_settings->setRefreshToken(QString());
}

void LoginState::failSignIn(const QString& text) {
    PropertyBatch batch;
    setError(text);
    setLoading(false);
}

QCoro::Task<void> LoginState::login() {
    QPointer<LoginState> self(this);
    clearTokens();
    {
        PropertyBatch batch;
        clearError();
        m_auth2Factor = SecondFactor{};
        setLoading(true);
    }

    if (isZanth() && isMarketPlaceUser()) {
        m_settings->setBackendUri(QUrl(BackendsName::fullUrl(Backends::dev)));
        DynamicConfigsState* state = configs();
        if (state) {
            auto reloading = state->reloadDynamicConfigs();
            co_await std::move(reloading);
            if (!self)
                co_return;
        }
        if (!state || !state->isConfigsLoaded()) {
            failSignIn(kStandConfigsFailed);
            co_return;
        }
    }
    // The crypto set-up that precedes a sign-in does nothing in this system.

    auto* auth = ServiceRegistry::instance().find<AuthRepository>();
    if (!auth) {
        qCWarning(lcLogin) << "no authentication repository is registered";
        failSignIn(kLoginFailed);
        co_return;
    }
    auth->domainErrorDetails = [self] { return self ? self->domainErrorDetails() : QString(); };
    auto signingIn = auth->login(username(), password());
    const LoadResult<Auth2Factor> result = co_await std::move(signingIn);
    if (!self)
        co_return;

    if (!result.isSuccess()) {
        PropertyBatch batch;
        failSignIn(result.errorMessage() + retryNote(result.data));
        setRequestId(result.requestId.value_or(QString()));
    }

    try {
        if (!m_settings->accessToken().isEmpty()) {
            auto storing = storeSignedInUser();
            const BaseLoadResult stored = co_await std::move(storing);
            if (!self)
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
    if (self)
        setLoading(false);
}

QCoro::Task<BaseLoadResult> LoginState::storeSignedInUser() {
    QPointer<LoginState> self(this);
    const Backends backend = m_settings->backend();
    LoadResult<ZanthUser> user;
    if (backend == Backends::mtest || backend == Backends::fakeProd) {
        QPointer<DynamicConfigsState> state = configs();
        LegacyUsersRepository repository(
            ServiceRegistry::instance().get<ApiClient>(), ServiceRegistry::instance().get<UserErrors>(),
            [state]() -> std::optional<DynamicConfig> { return state ? state->configs() : std::nullopt; });
        auto loading = repository.loadCurrentUser();
        user = co_await std::move(loading);
    } else {
        UsersRepository& repository = ServiceRegistry::instance().get<UsersRepository>();
        auto loading = repository.loadCurrentUser();
        user = co_await std::move(loading);
    }
    if (!self || !user.isSuccess() || !user.data) {
        BaseLoadResult failed = user;
        if (failed.isSuccess())
            failed.error = QString();
        co_return failed;
    }
    m_settings->setUser(*user.data);
    m_settings->setLogin(m_loginField.text().trimmed());
    m_settings->setDomain(LoginDomainExt::value(m_domain));
    // The user statistics sent after sign-in have no effect in this system.
    co_return BaseLoadResult{};
}

} // namespace zanth
