/*
 * Passes the app's biometric questions to the plug-in service the engine publishes and translates
 * the service's biometric kinds into the app's own. The factory decides once which client is used:
 * with a service the one that asks it, without one a client that offers nothing. A service that
 * throws a std::exception during a check is logged and answered with a plain false.
 */
#include "local_auth_client.h"

#include "engine/engine.h"
#include "plugins/local_auth/local_authentication_service.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcLocalAuth, "lumo.local_auth")

namespace zanth {

namespace {

BiometricType typeOf(plugins::BiometricKind kind) {
    switch (kind) {
    case plugins::BiometricKind::face:
        return BiometricType::face;
    case plugins::BiometricKind::fingerprint:
        return BiometricType::fingerprint;
    case plugins::BiometricKind::iris:
        return BiometricType::iris;
    case plugins::BiometricKind::strong:
        return BiometricType::strong;
    case plugins::BiometricKind::weak:
        return BiometricType::weak;
    }
    // Reached by a value that matches no enumerator, which a C++ enum can hold; it is reported as
    // weak.
    return BiometricType::weak;
}

} // namespace

PluginLocalAuthClient::PluginLocalAuthClient(plugins::LocalAuthenticationService* service)
    : m_service(service) {}

bool PluginLocalAuthClient::canCheckBiometrics() const {
    return m_service && m_service->canCheckBiometrics();
}

QList<BiometricType> PluginLocalAuthClient::availableBiometrics() const {
    QList<BiometricType> types;
    if (!m_service)
        return types;
    for (const plugins::BiometricKind kind : m_service->availableBiometrics())
        types.append(typeOf(kind));
    return types;
}

QCoro::Task<bool> PluginLocalAuthClient::authenticate() {
    if (!m_service)
        co_return false;
    // Stays false when the service throws, so the caller sees a failed check and an error as the
    // same answer; the warning is what tells them apart.
    bool passed = false;
    try {
        auto checking = m_service->authenticate();
        passed = co_await std::move(checking);
    } catch (const std::exception& e) {
        qCWarning(lcLocalAuth) << "biometric check failed:" << e.what();
    }
    co_return passed;
}

std::unique_ptr<LocalAuthClient> makePlatformLocalAuthClient(engine::Engine* engine) {
    auto* service = engine ? engine->service<plugins::LocalAuthenticationService>() : nullptr;
    if (!service) {
        qCInfo(lcLocalAuth) << "no local-authentication service: biometrics are not offered";
        return std::make_unique<NoBiometricsLocalAuthClient>();
    }
    return std::make_unique<PluginLocalAuthClient>(service);
}

} // namespace zanth
