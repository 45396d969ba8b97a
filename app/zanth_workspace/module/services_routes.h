#pragma once

#include <QString>

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::workspace {

struct ServicesFacts;

// The services tab and the employee-benefits pages below it.
void installServicesRoutes(RouteTable& routes, ServiceRegistry& registry);

// The facts the services page is built from, read now from the settings and the deployment.
ServicesFacts servicesFacts(ServiceRegistry& registry);

} // namespace zanth::workspace
