#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::motivation {

// The points programme: its service client, the module store, the campaigns, the shop with its
// orders and the profile with the wallet history.
class MotivationModule final : public FeatureModule {
public:
    std::string name() const override { return "motivation"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const override;
    void addSources(FeatureSources& sources, ServiceRegistry& registry) const override;
};

} // namespace zanth::motivation
