#pragma once

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::profile {

// The employee card's routes.
void installUserDetailsRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::profile
