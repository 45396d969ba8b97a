#pragma once

#include "zanth_profile/profile/pages/profile_page.h"

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::profile {

// What the profile page gets from the program.
ProfilePagesContext profilePagesContext(ServiceRegistry& registry);

void installProfileRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::profile
