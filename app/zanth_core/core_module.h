#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth {

// The program's own rows of the start-up order (the settings, the clients, the shared
// repositories, the router and the app-wide stores), the sign-in and request-log pages, and the
// request log's logout step.
class CoreModule final : public FeatureModule {
public:
    std::string name() const override { return "core"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
};

// Its rows by area, in no particular order: the start-up order places them.
std::vector<RegistryRow> coreClientRows(const ModuleContext& context);
std::vector<RegistryRow> coreDesktopRows(const ModuleContext& context);
std::vector<RegistryRow> coreRepositoryRows();
std::vector<RegistryRow> coreStoreRows();
std::vector<RegistryRow> coreVoipRows(const ModuleContext& context);

} // namespace zanth
