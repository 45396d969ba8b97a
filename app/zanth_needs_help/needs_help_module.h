#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::needs_help {

// Good deeds (help requests for colleagues in a hard situation, and their archive) and the
// volunteering section with its events and its chat.
class NeedsHelpModule final : public FeatureModule {
public:
    std::string name() const override { return "needs_help"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
};

} // namespace zanth::needs_help
