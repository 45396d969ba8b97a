#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::information {

// The company's information: its instructions from the content service, the fixed documents and
// pages, and the new employee's first steps.
class InformationModule final : public FeatureModule {
public:
    std::string name() const override { return "information"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const override;
};

} // namespace zanth::information
