#include "media_module.h"

#include "zanth_media/router/media_routes.h"

namespace zanth {

void MediaModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    installMediaRoutes(routes, registry);
}

} // namespace zanth
