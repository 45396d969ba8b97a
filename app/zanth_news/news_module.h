#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::news {

// The news: their client, the feed's, open item's, appeals' and favourites' stores, the feed page
// and the home page's cards and banner.
class NewsModule final : public FeatureModule {
public:
    std::string name() const override { return "news"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const override;
    void addSources(FeatureSources& sources, ServiceRegistry& registry) const override;
};

} // namespace zanth::news
