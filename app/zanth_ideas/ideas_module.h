#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::ideas {

// The ideas service: its client, the module's store with its lists, and the workspace with the
// main page, the idea list and its filter sheet.
class IdeasModule final : public FeatureModule {
public:
    std::string name() const override { return "ideas"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const override;
};

} // namespace zanth::ideas
