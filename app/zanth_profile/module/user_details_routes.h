#pragma once

#include "zanth_profile/user_details/pages/user_details_page.h"

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::profile {

// What the card's page gets from the program.
UserDetailsPagesContext userDetailsPagesContext(ServiceRegistry& registry, UserDetailsNavigation navigation);

// The employee card's routes.
void installUserDetailsRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::profile
