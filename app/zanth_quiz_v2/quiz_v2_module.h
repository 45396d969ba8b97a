#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::quiz {

// The surveys and tests: their client, the list, the cover, the question flow and the results.
class QuizV2Module final : public FeatureModule {
public:
    std::string name() const override { return "quiz_v2"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const override;
};

} // namespace zanth::quiz
