#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth {

// The media layer's routes: the camera page and the PDF viewer.
class MediaModule final : public FeatureModule {
public:
    std::string name() const override { return "media"; }
    std::vector<RegistryRow> rows(const ModuleContext&) const override { return {}; }
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
};

} // namespace zanth
