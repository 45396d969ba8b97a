#include "zanth_common/router/route_table.h"
#include "zanth_common/services/service_registry.h"

namespace zanth::claims {

void installClaimsRoutes(RouteTable&, ServiceRegistry&) {}

} // namespace zanth::claims
