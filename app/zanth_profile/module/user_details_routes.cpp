#include "user_details_routes.h"

namespace zanth::profile {

void installUserDetailsRoutes(RouteTable&, ServiceRegistry&) {}

} // namespace zanth::profile
