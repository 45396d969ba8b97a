#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/services/settings/app.h"
#include "zanth_common/services/settings/login_domain.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/stores/zanth_password_text_field_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QProperty>
#include <QString>

#include <optional>

namespace zanth {

class AuthRepository;
class DynamicConfigsState;
class LegacyUsersRepository;
class Settings;
class UsersRepository;

// The sign-in form: login and password fields, the login domain, the privacy agreement, and
// after an attempt that needs a second factor that factor's data.
class LoginState : public NetworkState, public Initializable, public Disposable {
    Q_OBJECT
    Q_PROPERTY(zanth::LoginDomain domain READ domain NOTIFY domainChanged BINDABLE bindableDomain)
    Q_PROPERTY(bool hasAgreement READ hasAgreement NOTIFY hasAgreementChanged BINDABLE bindableHasAgreement)
    Q_PROPERTY(QString password READ password NOTIFY passwordChanged BINDABLE bindablePassword)
    Q_PROPERTY(bool isMarketPlaceUser READ isMarketPlaceUser NOTIFY isMarketPlaceUserChanged BINDABLE
                   bindableIsMarketPlaceUser)
    Q_PROPERTY(QString domainErrorDetails READ domainErrorDetails NOTIFY domainErrorDetailsChanged BINDABLE
                   bindableDomainErrorDetails)
public:
    static const QString kStandConfigsFailed;

    // The employee signed in is loaded from the legacy service on the two test back ends, else
    // from the user service.
    LoginState(Settings& settings, AuthRepository& auth, UsersRepository& users,
               LegacyUsersRepository& legacyUsers, DynamicConfigsState& configs, QObject* parent = nullptr);

    // Office flavour: starts the quiet configuration load without waiting for it. After a
    // dispose it opens the form for a new sign-in.
    QCoro::Task<void> initialize() override;
    // A sign-in still running drops its outcome: nothing of it reaches the store or the settings.
    QCoro::Task<void> dispose() override;
    QCoro::Task<void> login();

    LoginDomain setDomain(std::optional<LoginDomain> value);
    bool setHasAgreement(bool value);

    ZanthTextFieldStateLocal* loginField() { return &m_loginField; }
    ZanthPasswordTextFieldState* passwordField() { return &m_passwordField; }

    bool isZanth() const { return m_app == App::zanth; }
    bool isDomainRequired() const { return isZanth(); }

    // Read at each call: the corvane suffix depends on the stored back end.
    QString username() const;
    // A stored access token that is valid for at least one more minute.
    bool hasValidAccessToken() const;

    LoginDomain domain() const { return m_domain; }
    QBindable<LoginDomain> bindableDomain() { return &m_domain; }
    bool hasAgreement() const { return m_hasAgreement; }
    QBindable<bool> bindableHasAgreement() { return &m_hasAgreement; }
    // Qt's properties need an equality that the optional model lacks.
    struct SecondFactor {
        std::optional<Auth2Factor> value;
        bool operator==(const SecondFactor& other) const;
    };
    const std::optional<Auth2Factor>& auth2Factor() const { return m_auth2Factor.value().value; }
    QBindable<SecondFactor> bindableAuth2Factor() { return &m_auth2Factor; }
    QString password() const { return m_password; }
    QBindable<QString> bindablePassword() { return &m_password; }
    bool isMarketPlaceUser() const { return m_isMarketPlaceUser; }
    QBindable<bool> bindableIsMarketPlaceUser() { return &m_isMarketPlaceUser; }
    QString domainErrorDetails() const { return m_domainErrorDetails; }
    QBindable<QString> bindableDomainErrorDetails() { return &m_domainErrorDetails; }

Q_SIGNALS:
    void domainChanged();
    void hasAgreementChanged();
    void auth2FactorChanged();
    void passwordChanged();
    void isMarketPlaceUserChanged();
    void domainErrorDetailsChanged();

private:
    // Lends the sign-in repository the hint of the chosen domain, for as long as this run lives.
    void lendDomainErrorDetails();
    void clearTokens();
    // Loads and stores the signed-in employee; a failure when that fails.
    QCoro::Task<BaseLoadResult> storeSignedInUser();
    void failSignIn(const QString& text);

    Settings& m_settings;
    AuthRepository& m_auth;
    UsersRepository& m_users;
    LegacyUsersRepository& m_legacyUsers;
    DynamicConfigsState& m_configs;
    App m_app;
    Lifetime m_lifetime;
    ZanthTextFieldStateLocal m_loginField;
    ZanthPasswordTextFieldState m_passwordField;

    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(LoginState, LoginDomain, m_domain, LoginDomain::go,
                                         &LoginState::domainChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(LoginState, bool, m_hasAgreement, true,
                                         &LoginState::hasAgreementChanged)
    Q_OBJECT_BINDABLE_PROPERTY(LoginState, SecondFactor, m_auth2Factor, &LoginState::auth2FactorChanged)
    Q_OBJECT_BINDABLE_PROPERTY(LoginState, QString, m_password, &LoginState::passwordChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(LoginState, bool, m_isMarketPlaceUser, false,
                                         &LoginState::isMarketPlaceUserChanged)
    Q_OBJECT_BINDABLE_PROPERTY(LoginState, QString, m_domainErrorDetails,
                               &LoginState::domainErrorDetailsChanged)
};

} // namespace zanth
