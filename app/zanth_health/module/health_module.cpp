/*
 * Connects the health offices to the program: rows offers the repository's registration, and
 * installRoutes gives two route names their page builders. When a page is built, pagesContext
 * gathers what it uses from the registry as values and closures, so navigation, sheets and the
 * gallery reach the page as plain calls. Those closures keep the registry by reference and the
 * router by pointer, so both have to outlive them.
 */
#include "zanth_health/health_module.h"

#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_sheet_surface.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_health/pages/for_homies_health_main.h"
#include "zanth_health/pages/for_homies_health_page.h"
#include "zanth_health/repository/cms_health_repository.h"
#include "zanth_health/router/health_redirects.h"
#include "zanth_media/module/viewer_navigation.h"

#include <QPointer>

namespace zanth::health {

namespace {

void registerRepository(ServiceRegistry& registry) {
    // The services are looked up inside the factory, so they have to be registered by the time it
    // runs, not when this row is registered.
    registry.registerLazySingleton<CmsHealthRepository>([&registry] {
        return std::make_shared<CmsHealthRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                     registry.get<UserActionsRepository>());
    });
}

HealthPagesContext pagesContext(ServiceRegistry& registry) {
    HealthPagesContext c;
    c.kit = &registry.get<KitContext>();
    // Looked up anew at each call instead of being held, so the page gets null once the repository
    // is no longer registered.
    c.repository = [&registry]() -> CmsHealthRepository* {
        return registry.isRegistered<CmsHealthRepository>() ? &registry.get<CmsHealthRepository>() : nullptr;
    };
    // Without content services the storage address keeps its default.
    if (const ZanthContentServices* content = ZanthContentServices::of(*c.kit))
        c.storageBase = content->storage();
    ZanthRouter* router = &registry.get<ZanthRouter>();
    c.openItem = [router](const CmsHealth& item) { nav::goToForHomiesHealthPage(*router, item); };
    // find may yield nothing, and the modals may be destroyed while a page still holds the
    // closure; the QPointer reads as null in both cases.
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    c.showSheet = [modals](QWidget* sheet) {
        if (!modals) {
            // The closure is handed the sheet to dispose of: with no modals to show it, it has to
            // be deleted here or it would leak.
            delete sheet;
            return;
        }
        ZanthSheetSurface::Settings surface;
        surface.content = sheet;
        // The closure keeps its own copies of the pointer and the settings, since showSheet's
        // caller returns before the sheet is closed.
        spawn(modals, [modals, surface]() -> QCoro::Task<void> {
            auto showing = modals->showSheet(surface);
            co_await std::move(showing);
        }, "a methodical recommendation");
    };
    c.openGallery = [&registry](const QStringList& urls, int index) {
        // urls is captured by value, because the task may go on after the caller's list is gone.
        spawn(&registry.get<ZanthRouter>(), [&registry, urls, index]() -> QCoro::Task<void> {
            auto opening = goToCMSPhotoGalleryPage(registry, urls, index);
            co_await std::move(opening);
        }, "the office's pictures");
    };
    c.bottomPadding = BottomActionWrapper::calculateBottomPadding(0);
    return c;
}

} // namespace

std::vector<RegistryRow> HealthModule::rows(const ModuleContext&) const {
    // The function is handed over here, not called; the registration happens when the row is used.
    return {{"CmsHealthRepository", registerRepository}};
}

void HealthModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    // The context is made inside the builder, so the services are looked up when the page opens
    // and not when the routes are installed.
    routes.setBuilder(QStringLiteral("for_homies_health_main"), [&registry](const RouterState&) -> QWidget* {
        return new ForHomiesHealthMain(pagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("homies_health_page"), [&registry](const RouterState& state) -> QWidget* {
        // The path alone (a link, a restart) carries no item: the page then shows the empty one.
        const bool given = state.extra.metaType() == QMetaType::fromType<CmsHealth>();
        // Only an extra of exactly the type CmsHealth counts; one of another type is treated like
        // none.
        return new ForHomiesHealthPage(pagesContext(registry), given ? state.extra.value<CmsHealth>() : CmsHealth());
    });
}

} // namespace zanth::health
