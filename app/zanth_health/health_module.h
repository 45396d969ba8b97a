#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::health {

// The company's health offices, each with its description and its methodical recommendations.
class HealthModule final : public FeatureModule {
public:
    std::string name() const override { return "health"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
};

} // namespace zanth::health
