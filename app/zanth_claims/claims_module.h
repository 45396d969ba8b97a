#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::claims {

// The claims: their data and store, the self-service workspace and the claims lists.
class ClaimsModule final : public FeatureModule {
public:
    std::string name() const override { return "claims"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
};

} // namespace zanth::claims
