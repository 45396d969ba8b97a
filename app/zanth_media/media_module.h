#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth {

// The media layer: the computer's file dialog, permissions and cropper behind the picking
// routines (the row "FilePicker"), and the routes of the camera page and the PDF viewer.
class MediaModule final : public FeatureModule {
public:
    std::string name() const override { return "media"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
};

} // namespace zanth
