/*
 * Connects the manager's pages (boss, subordinates, analyze) to the program: their repository,
 * their routes and the callbacks they use to move on. Each route builds a fresh
 * CabinetPagesContext through cabinetPagesContext, while the repository behind it is one shared
 * singleton. OrgStructureRepostitory therefore has to be registered before one of these pages is
 * opened. Pages never touch the router or the modals directly; they go through the context's
 * callbacks.
 */
#include "cabinet_routes.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_profile/cabinet/pages/analyze_page.h"
#include "zanth_profile/cabinet/pages/boss_page.h"
#include "zanth_profile/cabinet/pages/subordinates_page.h"
#include "zanth_profile/cabinet/repository/org_structure_repostitory.h"

#include <QPointer>

namespace zanth::profile {

namespace {

// The share of the window the filters' sheet may take, as the kit's pop-ups leave a strip above.
constexpr double kFiltersSheetHeightFactor = 0.9;

} // namespace

void registerOrgStructureRepostitory(ServiceRegistry& registry) {
    // The factory runs on first use, so ApiClient and UserErrors need to be in the registry by
    // then, not at the moment of this call. The registry is captured by reference and must outlive
    // the factory.
    registry.registerLazySingleton<OrgStructureRepostitory>([&registry] {
        return std::make_shared<OrgStructureRepostitory>(registry.get<ApiClient>(), registry.get<UserErrors>());
    });
}

CabinetPagesContext cabinetPagesContext(ServiceRegistry& registry) {
    ZanthRouter* router = &registry.get<ZanthRouter>();
    Settings* settings = &registry.get<Settings>();
    CabinetPagesContext context;
    context.kit = &registry.get<KitContext>();
    context.repository = &registry.get<OrgStructureRepostitory>();
    // Reads the user anew on each call, so a later change in the settings shows up. With no user,
    // or a user without a department, the result is an empty string.
    context.departmentName = [settings] {
        const auto user = settings->zanthUser();
        return user && user->department ? user->department->name : QString();
    };
    context.openSubordinates = [router] { nav::goToBossSubordinatesPage(*router); };
    context.openAnalyze = [router] { nav::goToBossAnalyzePage(*router); };
    context.openEmployee = [router](QString upn) { nav::goToUserDetailsPage(*router, upn); };
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    // The callback takes charge of the content widget. When the modals are gone no sheet will
    // adopt it, so it is deleted here; otherwise it would leak.
    context.showSheet = [modals](QWidget* content) -> QCoro::Task<void> {
        if (!modals) {
            delete content;
            co_return;
        }
        // The filters outgrow the window: the sheet stops short of its top, so that a click on the
        // page above it closes the sheet and applies, as a drag down or Escape does.
        ZanthSheetSurface::Settings surface;
        surface.content = content;
        // With a factor of 0.9, a window 800 pixels tall leaves the sheet at most 720. The
        // coroutine finishes when showSheet does, so a caller can await it.
        auto showing = modals->showSheet(std::move(surface), kFiltersSheetHeightFactor);
        co_await std::move(showing);
    };
    context.showError = [modals](QString error, QString requestId) -> QCoro::Task<void> {
        if (!modals)
            co_return;
        auto showing = modals->showFailureDialog(error, requestId);
        co_await std::move(showing);
    };
    return context;
}

void installCabinetRoutes(RouteTable& routes, ServiceRegistry& registry) {
    // The context is made when the route is opened, not when it is installed, so the services are
    // looked up at that moment.
    routes.setBuilder(QStringLiteral("boss"), [&registry](const RouterState&) -> QWidget* {
        return new BossPage(cabinetPagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("subordinates"), [&registry](const RouterState&) -> QWidget* {
        return new SubordinatesPage(cabinetPagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("analyze"), [&registry](const RouterState&) -> QWidget* {
        return new AnalyzePage(cabinetPagesContext(registry));
    });
}

} // namespace zanth::profile
