#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::dms {

// The employee's personal insurance: the medical policy of the insurance service, the other kinds
// of insurance and the surcharge for a dearer medical programme.
class DmsAndInsuranceModule final : public FeatureModule {
public:
    std::string name() const override { return "dms_and_insurance"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addSources(FeatureSources& sources, ServiceRegistry& registry) const override;
};

} // namespace zanth::dms
