#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::tasks {

// The task tracker: the task service's client and the app-wide task stores, and the home page's
// tasks in work.
class TasksModule final : public FeatureModule {
public:
    std::string name() const override { return "tasks"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const override;
    void addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const override;
    void addSources(FeatureSources& sources, ServiceRegistry& registry) const override;
};

} // namespace zanth::tasks
