#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::score {

// The score (KPI) motivation: its service client, the program's store with the home page's card,
// and the main, thresholds and transactions pages.
class ScoreMotivationModule final : public FeatureModule {
public:
    std::string name() const override { return "score_motivation"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addSources(FeatureSources& sources, ServiceRegistry& registry) const override;
};

} // namespace zanth::score
