#include "zanth_common/router/route_table.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_score_motivation/module/score_motivation_wiring.h"

namespace zanth::score {

void installScoreRoutes(RouteTable&, ServiceRegistry&) {}

} // namespace zanth::score
