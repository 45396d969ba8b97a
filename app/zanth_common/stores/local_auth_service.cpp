/*
 * Checks the user by the platform's biometrics through a client that init obtains from a factory.
 * init also reads which biometrics exist, and authenticate refuses to run until that has
 * succeeded. The outcome and the progress are published as bindable properties, while the user's
 * choice lives in the settings.
 */
#include "local_auth_service.h"

#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <stdexcept>

namespace zanth {

LocalAuthService::LocalAuthService(ClientFactory clientFactory, Settings& settings, QObject* parent)
    : QObject(parent), m_clientFactory(std::move(clientFactory)), m_settings(settings) {
    reserveBindingStorage(this, m_canCheckBiometrics, m_availableBiometrics, m_authInProgress,
                          m_biometricallyVerified, m_useBiometricAuth, m_hasBiometrics, m_hasFaceBio,
                          m_hasFingerprintBio);
    if (!m_clientFactory)
        throw std::invalid_argument("LocalAuthService needs the factory of the platform's client");
    m_useBiometricAuth = storedUseBiometricAuth();
    // The three flags are computed from the list, so init only has to assign
    // m_availableBiometrics.
    m_hasBiometrics.setBinding([this] { return !m_availableBiometrics.value().isEmpty(); });
    m_hasFaceBio.setBinding([this] { return m_availableBiometrics.value().contains(BiometricType::face); });
    m_hasFingerprintBio.setBinding(
        [this] { return m_availableBiometrics.value().contains(BiometricType::fingerprint); });
}

bool LocalAuthService::storedUseBiometricAuth() const {
    return m_settings.useBiometricAuth();
}

QCoro::Task<void> LocalAuthService::init(bool doAuthAfterInit) {
    std::shared_ptr<LocalAuthClient> client = m_clientFactory();
    // Checked before m_client is replaced, so a failed init leaves an earlier client in use.
    if (!client)
        throw std::runtime_error("LocalAuthService: the client factory gave no client");
    m_client = std::move(client);
    {
        // The block ends the batch before authenticate() below reads these properties.
        PropertyBatch batch;
        m_canCheckBiometrics = m_client->canCheckBiometrics();
        m_availableBiometrics =
            m_canCheckBiometrics ? m_client->availableBiometrics() : QList<BiometricType>();
    }
    if (doAuthAfterInit) {
        // Started separately, so init finishes without waiting for the user's answer.
        spawn(
            this,
            [this]() -> QCoro::Task<void> {
                auto checking = authenticate();
                co_await std::move(checking);
            },
            "LocalAuthService::authenticate");
    }
    co_return;
}

QCoro::Task<bool> LocalAuthService::authenticate(bool checkLocalPreferences) {
    if (checkLocalPreferences && !storedUseBiometricAuth())
        co_return false;
    // A call during a running check returns false and leaves that check's state untouched.
    if (!m_client || !m_canCheckBiometrics || !m_hasBiometrics || m_authInProgress)
        co_return false;
    // Holds the client through the wait, even if init puts another one in m_client meanwhile.
    std::shared_ptr<LocalAuthClient> client = m_client;
    {
        // Closed before the wait, as a batch left open would span the suspension.
        PropertyBatch batch;
        m_authInProgress = true;
        m_biometricallyVerified = false;
    }
    const auto guard = m_lifetime.guard();
    auto checking = client->authenticate();
    const bool passed = co_await std::move(checking);
    // The service may have gone during the wait, so no member is touched before this test, and
    // even a passed check then gives false.
    if (!guard.alive())
        co_return false;
    PropertyBatch batch;
    m_biometricallyVerified = passed;
    m_authInProgress = false;
    co_return passed;
}

void LocalAuthService::setUseBiometricAuth() {
    // Both are written: authenticate reads the setting, while observers follow the property.
    m_settings.setUseBiometricAuth(true);
    m_useBiometricAuth = true;
}

// Resets the outcome only; the client, the biometrics found and the user's choice stay.
void LocalAuthService::clear() {
    PropertyBatch batch;
    m_authInProgress = false;
    m_biometricallyVerified = false;
}

} // namespace zanth
