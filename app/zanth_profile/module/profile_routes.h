#pragma once

#include "zanth_profile/payslips/pages/payslips_page.h"
#include "zanth_profile/profile/pages/profile_page.h"

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::profile {

// What the profile page gets from the program.
ProfilePagesContext profilePagesContext(ServiceRegistry& registry);

// The payslips page with a store of its own.
PayslipsPagesContext payslipsPagesContext(ServiceRegistry& registry);

void installProfileRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::profile
