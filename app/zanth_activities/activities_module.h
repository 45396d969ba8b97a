#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::activities {

// The activities poster: the company's events by category and the events of one category.
class ActivitiesModule final : public FeatureModule {
public:
    std::string name() const override { return "activities"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
};

} // namespace zanth::activities
