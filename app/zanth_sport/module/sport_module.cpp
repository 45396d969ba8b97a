/*
 * Connects the sport page to the rest of the program: it registers the repository, builds the page
 * for its route and turns the page's callbacks into navigation. The page receives plain functions
 * in a SportPagesContext and does not touch the registry itself. These functions hold the registry
 * by reference or the router by pointer, so both must outlive the page.
 */
#include "zanth_sport/sport_module.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_sport/pages/for_homies_sport_page.h"
#include "zanth_sport/repository/cms_sport_repository.h"

namespace zanth::sport {

namespace {

void registerRepository(ServiceRegistry& registry) {
    // Only the recipe is stored here; the three services are fetched when the repository is first
    // asked for.
    registry.registerLazySingleton<CmsSportRepository>([&registry] {
        return std::make_shared<CmsSportRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                    registry.get<UserActionsRepository>());
    });
}

SportPagesContext pagesContext(ServiceRegistry& registry) {
    SportPagesContext c;
    c.kit = &registry.get<KitContext>();
    // The lookup runs anew at each call and yields null while no repository is registered, which
    // the store turns into a failed load.
    c.repository = [&registry]() -> CmsSportRepository* {
        return registry.isRegistered<CmsSportRepository>() ? &registry.get<CmsSportRepository>() : nullptr;
    };
    ZanthRouter* router = &registry.get<ZanthRouter>();
    c.openEvents = [router] {
        // The task is made first and then moved into the coroutine that awaits it; the lambda is
        // mutable because it moves from its own capture.
        auto pushing = nav::goToPosterEventsBySectionPage(*router, QStringLiteral("Корпоративный спорт"),
                                                          QStringLiteral("Все мероприятия"));
        spawn(router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
              "the sport events");
    };
    c.openRoom = [&registry, router](const QString& roomId) {
        // Without a registered observer the tap does nothing.
        if (const auto* workspace = registry.find<DispatchingObserver>())
            nav::goToRoomById(*router, *workspace, roomId);
    };
    c.openGallery = [&registry](const QStringList& urls, int index) {
        spawn(&registry.get<ZanthRouter>(), [&registry, urls, index]() -> QCoro::Task<void> {
            auto opening = goToCMSPhotoGalleryPage(registry, urls, index);
            co_await std::move(opening);
        }, "the sport's pictures");
    };
    return c;
}

} // namespace

std::vector<RegistryRow> SportModule::rows(const ModuleContext&) const {
    return {{"CmsSportRepository", registerRepository}};
}

void SportModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    // Each opening builds a new page with its own store, so the text is loaded again.
    routes.setBuilder(QStringLiteral("for_homies_sport_page"), [&registry](const RouterState&) -> QWidget* {
        return new ForHomiesSportPage(pagesContext(registry));
    });
}

} // namespace zanth::sport
