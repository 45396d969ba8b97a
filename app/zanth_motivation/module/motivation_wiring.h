/*
 * Declares the two functions shared by the module's sources: the service bundle and the route
 * installer.
 */
#pragma once

#include "zanth_motivation/stores/motivation_services.h"

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::motivation {

MotivationServices motivationServices(ServiceRegistry& registry);
void installMotivationRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::motivation
