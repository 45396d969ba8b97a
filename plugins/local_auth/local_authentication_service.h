#pragma once

#include <QCoroTask>

#include <vector>

namespace plugins {

enum class BiometricKind { face, fingerprint, iris, strong, weak };

// The platform's local (biometric) authentication as the application sees it.
class LocalAuthenticationService {
public:
    static constexpr const char* serviceName = "local_auth";

    virtual ~LocalAuthenticationService() = default;
    virtual bool canCheckBiometrics() const = 0;
    virtual std::vector<BiometricKind> availableBiometrics() const = 0;
    // True only when the user passed a biometric check.
    virtual QCoro::Task<bool> authenticate() = 0;
};

} // namespace plugins
