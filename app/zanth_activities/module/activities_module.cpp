#include "zanth_activities/activities_module.h"

#include "zanth_activities/pages/poster_events_page.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/cms_events_repository.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/activities/activities_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth::activities {

namespace {

void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<CmsEventsRepository>([&registry] {
        return std::make_shared<CmsEventsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                     registry.get<UserActionsRepository>());
    });
}

void registerActivities(ServiceRegistry& registry) {
    registry.registerLazySingleton<ActivitiesState>([&registry] {
        return std::make_shared<ActivitiesState>([&registry]() -> CmsEventsRepository* {
            return registry.isRegistered<CmsEventsRepository>() ? &registry.get<CmsEventsRepository>() : nullptr;
        });
    });
}

PosterPagesContext pagesContext(ServiceRegistry& registry) {
    PosterPagesContext context;
    context.kit = &registry.get<KitContext>();
    context.activities = &registry.get<ActivitiesState>();
    ZanthRouter* router = &registry.get<ZanthRouter>();
    context.openCategory = [router](const QString& section) {
        spawn(router, [](ZanthRouter* r, QString s) -> QCoro::Task<void> {
            auto pushing = nav::goToPosterEventsBySectionPage(*r, s, s);
            co_await std::move(pushing);
        }(router, section), "the category's events");
    };
    context.openActivity = [router](const BaseCmsActivity& activity) {
        nav::goToBaseActivityDetailPage(*router, QVariant::fromValue(activity.id));
    };
    return context;
}

} // namespace

std::vector<RegistryRow> ActivitiesModule::rows(const ModuleContext&) const {
    return {{"CmsEventsRepository", registerRepository}, {"ActivitiesState", registerActivities}};
}

void ActivitiesModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    routes.setBuilder(QStringLiteral("poster_events"), [&registry](const RouterState&) -> QWidget* {
        return new PosterEventsPage(pagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("poster_events_by_category_page"), [&registry](const RouterState& state) -> QWidget* {
        return new PosterEventsBySectionPage(pagesContext(registry), state.pathParameter(QStringLiteral("section")),
                                             state.queryParameters.value(QStringLiteral("pageTitle")));
    });
}

void ActivitiesModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    steps.disposeStoreEnds.emplace_back(QStringLiteral("ActivitiesState"), [&registry]() -> QCoro::Task<void> {
        if (registry.isReady<ActivitiesState>())
            registry.get<ActivitiesState>().dispose();
        co_return;
    });
}

} // namespace zanth::activities
