#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::activities {

// The activities poster: the deck of new events, the events by category and by tag, the liked
// and the favourite events.
class ActivitiesModule final : public FeatureModule {
public:
    std::string name() const override { return "activities"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addSources(FeatureSources& sources, ServiceRegistry& registry) const override;
};

} // namespace zanth::activities
