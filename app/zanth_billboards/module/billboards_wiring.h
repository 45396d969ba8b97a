#pragma once

#include <QString>

#include <functional>

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::billboards {

class BillboardsRepository;

std::function<BillboardsRepository*()> repositoryLookup(ServiceRegistry& registry);
// The stored user's principal name; empty without a stored user or with an unreadable one.
QString signedInUpn(ServiceRegistry& registry);
// The builders of the board's pages.
void installBillboardRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::billboards
