#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::sport {

// The corporate sport: the newest text about it, its events on the poster and its chat.
class SportModule final : public FeatureModule {
public:
    std::string name() const override { return "sport"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
};

} // namespace zanth::sport
