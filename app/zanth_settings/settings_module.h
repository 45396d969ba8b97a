#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::settings {

// The settings of the profile: the list, the PIN change, the theme, the home page, the memory,
// the messenger's text size, the notifications and the calendar's reminders and meeting places.
class SettingsModule final : public FeatureModule {
public:
    std::string name() const override { return "settings"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const override;
};

} // namespace zanth::settings
