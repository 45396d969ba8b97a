#include "local_auth_service.h"

#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/base/property_batch.h"

#include <QPointer>

namespace zanth {

LocalAuthService::LocalAuthService(ClientFactory clientFactory, Settings* settings, QObject* parent)
    : QObject(parent), m_clientFactory(std::move(clientFactory)), m_settings(settings) {
    m_useBiometricAuth = storedUseBiometricAuth();
    m_hasBiometrics.setBinding([this] { return !m_availableBiometrics.value().isEmpty(); });
    m_hasFaceBio.setBinding([this] { return m_availableBiometrics.value().contains(BiometricType::face); });
    m_hasFingerprintBio.setBinding(
        [this] { return m_availableBiometrics.value().contains(BiometricType::fingerprint); });
}

Settings* LocalAuthService::settings() const {
    return m_settings ? m_settings : ServiceRegistry::instance().find<Settings>();
}

bool LocalAuthService::storedUseBiometricAuth() const {
    const Settings* stored = settings();
    return stored && stored->useBiometricAuth();
}

QCoro::Task<void> LocalAuthService::init(bool doAuthAfterInit) {
    m_client = m_clientFactory ? std::shared_ptr<LocalAuthClient>(m_clientFactory())
                               : std::make_shared<NoBiometricsLocalAuthClient>();
    if (!m_client)
        m_client = std::make_shared<NoBiometricsLocalAuthClient>();
    {
        PropertyBatch batch;
        m_canCheckBiometrics = m_client->canCheckBiometrics();
        m_availableBiometrics =
            m_canCheckBiometrics ? m_client->availableBiometrics() : QList<BiometricType>();
    }
    if (doAuthAfterInit) {
        auto checking = authenticate();
        Q_UNUSED(checking);
    }
    co_return;
}

QCoro::Task<bool> LocalAuthService::authenticate(bool checkLocalPreferences) {
    if (checkLocalPreferences && !storedUseBiometricAuth())
        co_return false;
    if (!m_client || !m_canCheckBiometrics || !m_hasBiometrics || m_authInProgress)
        co_return false;
    std::shared_ptr<LocalAuthClient> client = m_client;
    {
        PropertyBatch batch;
        m_authInProgress = true;
        m_biometricallyVerified = false;
    }
    QPointer<LocalAuthService> guard(this);
    auto checking = client->authenticate();
    const bool passed = co_await std::move(checking);
    if (!guard)
        co_return false;
    PropertyBatch batch;
    m_biometricallyVerified = passed;
    m_authInProgress = false;
    co_return passed;
}

void LocalAuthService::setUseBiometricAuth() {
    if (Settings* stored = settings())
        stored->setUseBiometricAuth(true);
    m_useBiometricAuth = true;
}

void LocalAuthService::clear() {
    PropertyBatch batch;
    m_authInProgress = false;
    m_biometricallyVerified = false;
}

} // namespace zanth
