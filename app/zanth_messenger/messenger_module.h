#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::messenger {

// The messenger's rows of the start-up order, its invite-link route and its logout step.
class MessengerModule final : public FeatureModule {
public:
    std::string name() const override { return "messenger"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const override;
};

} // namespace zanth::messenger
