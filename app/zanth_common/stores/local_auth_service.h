#pragma once

#include "zanth_common/services/platform/local_auth_client.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QProperty>

#include <functional>
#include <memory>

namespace zanth {

class Settings;

// Between the lock screen and the platform's biometrics: what can be offered, the check
// itself, and whether the user chose to unlock with biometrics.
class LocalAuthService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckBiometrics READ canCheckBiometrics NOTIFY canCheckBiometricsChanged BINDABLE
                   bindableCanCheckBiometrics)
    Q_PROPERTY(
        bool authInProgress READ authInProgress NOTIFY authInProgressChanged BINDABLE bindableAuthInProgress)
    Q_PROPERTY(bool biometricallyVerified READ biometricallyVerified NOTIFY biometricallyVerifiedChanged
                   BINDABLE bindableBiometricallyVerified)
    Q_PROPERTY(bool useBiometricAuth READ useBiometricAuth NOTIFY useBiometricAuthChanged BINDABLE
                   bindableUseBiometricAuth)
    Q_PROPERTY(
        bool hasBiometrics READ hasBiometrics NOTIFY hasBiometricsChanged BINDABLE bindableHasBiometrics)
    Q_PROPERTY(bool hasFaceBio READ hasFaceBio NOTIFY hasFaceBioChanged BINDABLE bindableHasFaceBio)
    Q_PROPERTY(bool hasFingerprintBio READ hasFingerprintBio NOTIFY hasFingerprintBioChanged BINDABLE
                   bindableHasFingerprintBio)
public:
    using ClientFactory = std::function<std::unique_ptr<LocalAuthClient>()>;

    // The factory gives the platform's client at init(); an empty one throws std::invalid_argument.
    LocalAuthService(ClientFactory clientFactory, Settings& settings, QObject* parent = nullptr);

    // Throws std::runtime_error when the factory gives no client.
    QCoro::Task<void> init(bool doAuthAfterInit = false);
    // False at once, without a prompt, when the platform offers no biometrics or, with
    // checkLocalPreferences, the user has not chosen them.
    QCoro::Task<bool> authenticate(bool checkLocalPreferences = true);
    void setUseBiometricAuth();
    void clear();

    bool canCheckBiometrics() const { return m_canCheckBiometrics; }
    QBindable<bool> bindableCanCheckBiometrics() { return &m_canCheckBiometrics; }
    QList<BiometricType> availableBiometrics() const { return m_availableBiometrics; }
    QBindable<QList<BiometricType>> bindableAvailableBiometrics() { return &m_availableBiometrics; }
    bool authInProgress() const { return m_authInProgress; }
    QBindable<bool> bindableAuthInProgress() { return &m_authInProgress; }
    bool biometricallyVerified() const { return m_biometricallyVerified; }
    QBindable<bool> bindableBiometricallyVerified() { return &m_biometricallyVerified; }
    bool useBiometricAuth() const { return m_useBiometricAuth; }
    QBindable<bool> bindableUseBiometricAuth() { return &m_useBiometricAuth; }
    bool hasBiometrics() const { return m_hasBiometrics; }
    QBindable<bool> bindableHasBiometrics() { return &m_hasBiometrics; }
    bool hasFaceBio() const { return m_hasFaceBio; }
    QBindable<bool> bindableHasFaceBio() { return &m_hasFaceBio; }
    bool hasFingerprintBio() const { return m_hasFingerprintBio; }
    QBindable<bool> bindableHasFingerprintBio() { return &m_hasFingerprintBio; }

Q_SIGNALS:
    void canCheckBiometricsChanged();
    void availableBiometricsChanged();
    void authInProgressChanged();
    void biometricallyVerifiedChanged();
    void useBiometricAuthChanged();
    void hasBiometricsChanged();
    void hasFaceBioChanged();
    void hasFingerprintBioChanged();

private:
    bool storedUseBiometricAuth() const;

    ClientFactory m_clientFactory;
    Settings& m_settings;
    std::shared_ptr<LocalAuthClient> m_client;
    Lifetime m_lifetime;

    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(LocalAuthService, bool, m_canCheckBiometrics, false,
                                         &LocalAuthService::canCheckBiometricsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(LocalAuthService, QList<BiometricType>, m_availableBiometrics,
                               &LocalAuthService::availableBiometricsChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(LocalAuthService, bool, m_authInProgress, false,
                                         &LocalAuthService::authInProgressChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(LocalAuthService, bool, m_biometricallyVerified, false,
                                         &LocalAuthService::biometricallyVerifiedChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(LocalAuthService, bool, m_useBiometricAuth, false,
                                         &LocalAuthService::useBiometricAuthChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(LocalAuthService, bool, m_hasBiometrics, false,
                                         &LocalAuthService::hasBiometricsChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(LocalAuthService, bool, m_hasFaceBio, false,
                                         &LocalAuthService::hasFaceBioChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(LocalAuthService, bool, m_hasFingerprintBio, false,
                                         &LocalAuthService::hasFingerprintBioChanged)
};

} // namespace zanth
