#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::promotional_rates {

// The company's preferential offers for employees on its financial products.
class PromotionalRatesModule final : public FeatureModule {
public:
    std::string name() const override { return "promotional_rates"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
};

} // namespace zanth::promotional_rates
