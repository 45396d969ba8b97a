#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::billboards {

// The employees' ads board: its client, the board's and the own ads' stores, and the board's
// pages (the list with its filter sheet and cities, one ad, the rules).
class BillboardsModule final : public FeatureModule {
public:
    std::string name() const override { return "billboards"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
};

} // namespace zanth::billboards
