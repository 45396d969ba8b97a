#pragma once

#include "zanth_common/router/feature_module.h"

namespace zanth {
class Settings;
}

namespace zanth::workspace {

// The structure tab: the preference on and not the marketplace demonstration account.
bool showsDepartmentsTab(const Settings& settings);

// The app-wide directory store and the contacts section's route.
void registerContactsState(ServiceRegistry& registry);
void installContactsRoutes(RouteTable& routes, ServiceRegistry& registry);
QCoro::Task<void> initializeContactsState(ServiceRegistry& registry);
void disposeContactsState(ServiceRegistry& registry);

} // namespace zanth::workspace
