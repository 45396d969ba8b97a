#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth::workspace {

// The app-wide directory store and the contacts section's route.
void registerContactsState(ServiceRegistry& registry);
void installContactsRoutes(RouteTable& routes, ServiceRegistry& registry);
QCoro::Task<void> initializeContactsState(ServiceRegistry& registry);
void disposeContactsState(ServiceRegistry& registry);

} // namespace zanth::workspace
