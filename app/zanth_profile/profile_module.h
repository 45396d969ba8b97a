#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::profile {

// The employee's own pages: the current-user store and the employee card.
class ProfileModule final : public FeatureModule {
public:
    std::string name() const override { return "profile"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const override;
};

} // namespace zanth::profile
