#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::mail {

// The Dazez Notes mail: its service client, its stores, the mailbox and message pages and the
// home page's mail source.
class MailModule final : public FeatureModule {
public:
    std::string name() const override { return "mail"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addSources(FeatureSources& sources, ServiceRegistry& registry) const override;
};

} // namespace zanth::mail
