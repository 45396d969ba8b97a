#pragma once

#include "zanth_profile/user_details/pages/user_details_page.h"

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::profile {

// What the card's achievements and insurance get from the program: the file storage, the badge
// dialog, the history page, and the neighbours' sources when their modules gave them.
void addBadgesAndInsurance(UserDetailsPagesContext& context, ServiceRegistry& registry);

// The award history's route.
void installBadgesRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::profile
