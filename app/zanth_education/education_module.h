#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::education {

// The employee's education: the education page of the content service, its contacts, and the
// internal and external trainings.
class EducationModule final : public FeatureModule {
public:
    std::string name() const override { return "education"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
};

} // namespace zanth::education
