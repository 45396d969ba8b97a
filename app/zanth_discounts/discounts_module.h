#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::discounts {

// The partners' discounts and benefits: the section tiles, a section's and a tag's lists, a
// discount's page, and the favourite discounts of the favourites page.
class DiscountsModule final : public FeatureModule {
public:
    std::string name() const override { return "discounts"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addSources(FeatureSources& sources, ServiceRegistry& registry) const override;
    void addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const override;
};

} // namespace zanth::discounts
