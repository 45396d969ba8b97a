#include "zanth_common/router/route_table.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_motivation/module/motivation_wiring.h"

namespace zanth::motivation {

void installMotivationRoutes(RouteTable&, ServiceRegistry&) {}

} // namespace zanth::motivation
