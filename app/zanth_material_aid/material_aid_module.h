#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::material_aid {

// What the company pays as material aid, to whom and on which grounds.
class MaterialAidModule final : public FeatureModule {
public:
    std::string name() const override { return "material_aid"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
};

} // namespace zanth::material_aid
