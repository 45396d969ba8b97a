#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::calendar {

// The corporate calendar: its service client, the Dazez Notes password gate and their empty
// neighbours (room booking, reminders).
class CalendarModule final : public FeatureModule {
public:
    std::string name() const override { return "calendar"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const override;
    void addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const override;
    void addSources(FeatureSources& sources, ServiceRegistry& registry) const override;
};

} // namespace zanth::calendar
