/*
 * Supplies the local authentication service for a host without biometrics and registers it with
 * the engine; authentication completes with false.
 */
#include "local_auth_plugin.h"

#include "local_authentication_service.h"

#include <memory>

namespace {

// This desktop host offers the application no biometric sensor: nothing to check, no prompt.
class LocalAuthPlugin final : public engine::Plugin, public plugins::LocalAuthenticationService {
public:
    bool canCheckBiometrics() const override { return false; }
    std::vector<plugins::BiometricKind> availableBiometrics() const override { return {}; }
    // co_return makes this a coroutine, so callers await it like a real check.
    QCoro::Task<bool> authenticate() override { co_return false; }
};

} // namespace

void LocalAuthPluginRegisterWithRegistrar(EnginePluginRegistrarRef handle) {
    auto* registrar = engine::PluginRegistrar::fromHandle(handle);
    if (!registrar)
        return;
    auto plugin = std::make_unique<LocalAuthPlugin>();
    // Published before the move, after which plugin no longer holds the object.
    registrar->publishService<plugins::LocalAuthenticationService>(plugin.get());
    registrar->addPlugin(std::move(plugin));
}
