#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::workspace {

// The workspace around the messenger: the home page and its stores, the services tab and the
// employee-benefits pages.
class WorkspaceModule final : public FeatureModule {
public:
    std::string name() const override { return "workspace"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const override;
};

} // namespace zanth::workspace
