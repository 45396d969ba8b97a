/*
 * Builds the favourites page for the tab named in the route's path and keeps the address in step
 * as the user changes tabs. The tabs come from FeatureSources, and the route's builder yields no
 * page when there are none.
 */
#include "favorites_routes.h"

#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/app.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth::profile {

FavoritesPagesContext favoritesPagesContext(ServiceRegistry& registry, const QString& tabKey) {
    FavoritesPagesContext context;
    context.kit = &registry.get<KitContext>();
    context.tabKey = tabKey;
    // Without FeatureSources the tab list stays empty, which the route's builder checks for. The
    // second argument tells favoritesTabs whether the app is vesk.
    if (const auto* sources = registry.find<FeatureSources>())
        context.tabs = favoritesTabs(*sources, registry.get<Settings>().app() == App::vesk);
    QPointer<ZanthRouter> router(&registry.get<ZanthRouter>());
    context.replaceTab = [router](QString key) {
        if (!router)
            return;
        spawn(router, [router, key]() -> QCoro::Task<void> {
            // Replaces the current location instead of pushing one, so switching tabs adds no
            // steps to go back through. A key of "news" gives "/home/profile/favorites/news".
            auto replacing = router->replace(QStringLiteral("/home/profile/favorites/") + key);
            co_await std::move(replacing);
        }, "favorites: the tab's location");
    };
    context.showError = failureDialogAction(registry.find<ZanthModals>(), QStringLiteral("Понятно"));
    return context;
}

void installFavoritesRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("favorites"), [&registry](const RouterState& state) -> QWidget* {
        FavoritesPagesContext context = favoritesPagesContext(registry, state.pathParameter(QStringLiteral("tabKey")));
        // Must be checked before the move below, which hands the tabs over to the page.
        if (context.tabs.isEmpty())
            return nullptr;
        return new FavoritesPage(std::move(context));
    });
}

} // namespace zanth::profile
