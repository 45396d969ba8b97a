#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::stories {

// The stories: their client, the app-wide store and the favourites' one, and the strip of
// previews the home page and the news show.
class StoriesModule final : public FeatureModule {
public:
    std::string name() const override { return "stories"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addSources(FeatureSources& sources, ServiceRegistry& registry) const override;
    void addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const override;
};

} // namespace zanth::stories
