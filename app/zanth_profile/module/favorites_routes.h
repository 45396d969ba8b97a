#pragma once

#include "zanth_profile/favorites/pages/favorites_page.h"

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::profile {

// The favourites page's tabs and collaborators; no tabs when no module gave a favourites list.
FavoritesPagesContext favoritesPagesContext(ServiceRegistry& registry, const QString& tabKey);

// The route keeps its placeholder while no module gives a favourites list.
void installFavoritesRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::profile
