#pragma once

#include "zanth_profile/cabinet/pages/cabinet_pages_context.h"

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::profile {

void registerOrgStructureRepostitory(ServiceRegistry& registry);

// What the manager's pages get from the program.
CabinetPagesContext cabinetPagesContext(ServiceRegistry& registry);

void installCabinetRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::profile
