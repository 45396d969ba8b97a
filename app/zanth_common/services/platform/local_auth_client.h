#pragma once

#include <QCoroTask>
#include <QList>

#include <memory>

namespace engine {
class Engine;
}

namespace plugins {
class LocalAuthenticationService;
}

namespace zanth {

enum class BiometricType { face, fingerprint, iris, strong, weak };

// The platform's local (biometric) authentication, as the app's stores use it.
class LocalAuthClient {
public:
    virtual ~LocalAuthClient() = default;
    virtual bool canCheckBiometrics() const = 0;
    virtual QList<BiometricType> availableBiometrics() const = 0;
    // True only when the user passed a biometric check; never throws.
    virtual QCoro::Task<bool> authenticate() = 0;
};

// A platform without biometrics: nothing offered, every check fails without a prompt.
class NoBiometricsLocalAuthClient final : public LocalAuthClient {
public:
    bool canCheckBiometrics() const override { return false; }
    QList<BiometricType> availableBiometrics() const override { return {}; }
    QCoro::Task<bool> authenticate() override { co_return false; }
};

// The client over the host's local-authentication plug-in.
class PluginLocalAuthClient final : public LocalAuthClient {
public:
    explicit PluginLocalAuthClient(plugins::LocalAuthenticationService* service);

    bool canCheckBiometrics() const override;
    QList<BiometricType> availableBiometrics() const override;
    QCoro::Task<bool> authenticate() override;

private:
    plugins::LocalAuthenticationService* m_service;
};

// The plug-in's client when the engine publishes the service; otherwise the one without biometrics.
std::unique_ptr<LocalAuthClient> makePlatformLocalAuthClient(engine::Engine* engine);

} // namespace zanth
