/*
 * Builds the services page and two of the benefits pages, and turns a tile's tap into navigation.
 * The services page gets a snapshot of facts and two callbacks: known actions go through
 * openService's switch, while tiles added by features carry a route name that is pushed directly.
 * Both callbacks pass through guarded, which absorbs the router's refusal of an unknown route.
 * Navigation that yields a task is handed to drop, which runs it with nobody waiting. The
 * callbacks hold the registry by reference or the router by pointer, so both must outlive the
 * pages.
 */
#include "services_routes.h"

#include "zanth_common/router/feature_module.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/services/settings/user_session.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/stores/workspace_state.h"
#include "zanth_common/ui/kit/dazez_notes_alert_dialog.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/stores/messenger_state.h"
#include "zanth_workspace/for_homies/pages/for_homies_pages.h"
#include "zanth_workspace/home/ui/home_cards.h"
#include "zanth_workspace/services/pages/services_page.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcServices, "lumo.workspace.services")

namespace zanth::workspace {

namespace {

// A routine's own push, awaited by nobody.
void drop(ZanthRouter& router, QCoro::Task<QVariant> pushing, const char* label) {
    // The task can only be moved, so it is moved into the closure, and mutable lets the body move
    // it out again for the await. The pushed page's result is discarded.
    spawn(
        &router,
        [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        label);
}

// An empty address is logged and goes no further. Without LinkHelpers in the registry the tap does
// nothing and leaves no message.
void openUrl(ServiceRegistry& registry, const QString& url) {
    if (url.isEmpty()) {
        qCWarning(lcServices) << "the deployment gives no address for the tile";
        return;
    }
    if (const auto* links = registry.find<helpers::LinkHelpers>())
        links->launchUrl(url);
}

// The router and the deployment are looked up at each tap. The switch has no default label, so a
// compiler that checks switches over enums can point out an action added later without a case.
// Most branches return the call itself, which the language allows here only because those calls
// yield void; the ones that yield a task go through drop.
void openService(ServiceRegistry& registry, ServiceAction action) {
    ZanthRouter& router = registry.get<ZanthRouter>();
    const Deployment& deployment = Deployment::current();
    switch (action) {
    case ServiceAction::calendar:
        // Without the calendar's route there is nowhere to go, and no tab to choose.
        if (router.routes().indexOf(QStringLiteral("dazez_calendar")) < 0)
            return;
        // The gate stands before both the page and the tab: when the password is asked for,
        // neither of them changes.
        if (nav::asksForDazezPassword(dazezPasswordGate(registry)))
            return;
        // Through the calendar's routine, which also starts its tour.
        nav::goToCalendarPage(dazezPasswordGate(registry));
        registry.get<WorkspaceState>().setCurrentTab(Tabs::calendar);
        return;
    case ServiceAction::mail:
        return nav::goToMailboxPage(dazezPasswordGate(registry));
    case ServiceAction::motivation:
        return nav::goToMotivationPage(router);
    case ServiceAction::tasks:
        return nav::goToAllTasksPage(router);
    case ServiceAction::news:
        return nav::goToAllNewsPage(router);
    case ServiceAction::privileges:
        return nav::goToForHomiesPrivilegesMain(router);
    case ServiceAction::sport:
        return nav::goToForHomiesSportPage(router);
    case ServiceAction::newEmployee:
        return nav::goToNewEmployee(router);
    case ServiceAction::insurance:
        return nav::goToDmsAndInsurance(router);
    case ServiceAction::education:
        return nav::goToForHomiesEducationPage(router);
    case ServiceAction::goodDeeds:
        return nav::goToForHomiesGoodDeedsMain(router);
    case ServiceAction::health:
        return nav::goToForHomiesHealthMain(router);
    case ServiceAction::travel:
        return openUrl(registry, deployment.value({"links", "travel"}));
    case ServiceAction::selfServices:
        return nav::goToSelfServicesWorkspace(router);
    case ServiceAction::quizzes:
        return drop(router, nav::goToAllQuizesV2Page(router), "the quizzes tile");
    case ServiceAction::information:
        return nav::goToInformationPage(router);
    case ServiceAction::ideas:
        return nav::goToYourIdeasWorkspace(router);
    case ServiceAction::materialAid:
        return drop(router, nav::goToMaterialAidPage(router), "the material aid tile");
    case ServiceAction::discounts:
        return nav::goToDiscountsPage(router);
    case ServiceAction::billboards:
        return nav::goToBillboardsPage(router);
    case ServiceAction::popularMaterials:
        return drop(router, nav::goToVeskPopularMaterialsPage(router), "the popular materials tile");
    case ServiceAction::internships:
        // openUrl's check for an empty address applies to what internshipsUrl builds, not to the
        // deployment's value passed into it.
        return openUrl(registry,
                       HomeDashboardSectionVesk::internshipsUrl(deployment.value({"links", "recruiting"})));
    case ServiceAction::posterEvents:
        return nav::goToPosterEventsPage(router);
    case ServiceAction::certificates:
        return openUrl(registry, HomeDashboardSectionVesk::certificatesUrl(
                                     deployment.value({"links", "studentPortal"})));
    case ServiceAction::featureRoute:
        // Its route is the tile's own; the page hands it to openRoute.
        return;
    }
}

// A tap whose route this program does not declare goes nowhere: the router's refusal ends here,
// not in the event loop.
std::function<void()> guarded(std::function<void()> tap) {
    // The tap is kept inside the returned function, and nothing runs until that function is
    // called. Only UnknownRouteError stops here; any other exception passes on to the caller.
    return [tap = std::move(tap)] {
        try {
            tap();
        } catch (const UnknownRouteError& e) {
            qCWarning(lcServices) << "no route for the tap:" << e.what();
        }
    };
}

} // namespace

// A snapshot: a setting changed afterwards shows only once the route's builder runs again and
// calls this anew.
ServicesFacts servicesFacts(ServiceRegistry& registry) {
    const Settings& settings = registry.get<Settings>();
    ServicesFacts facts;
    facts.vesk = settings.app() == App::vesk;
    facts.showMail = settings.isMailEnabled();
    facts.showLegacyQuizzes = settings.isLegacyQuizzesEnabled();
    facts.showQuizzes = settings.isQuizzesEnabled();
    // Without a user the domain keeps its default value.
    if (const std::optional<ZanthUser> user = settings.zanthUser())
        facts.domain = userDomain(*user);
    facts.marketPlaceUser = settings.isMarketPlaceUser();
    const Deployment& deployment = Deployment::current();
    // Trimmed so that a value made only of spaces counts as empty: three spaces become an empty
    // string.
    facts.travelUrl = deployment.value({"links", "travel"}).trimmed();
    facts.travelTitle = deployment.value({"links", "travelTitle"}).trimmed();
    // Tiles contributed by features. When no FeatureServicesTiles is registered the list stays
    // empty. Each tile gets the same featureRoute action, since what tells them apart is the route
    // name, which the page passes to openRoute and openService never sees.
    if (const auto* added = registry.find<FeatureServicesTiles>()) {
        for (const FeatureServicesTile& given : added->tiles) {
            ServiceTile tile;
            tile.title = given.title;
            tile.picture = given.picture;
            tile.height = given.height;
            tile.action = ServiceAction::featureRoute;
            tile.route = given.route;
            facts.featureTiles << tile;
        }
    }
    return facts;
}

void installServicesRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("services_page"), [&registry](const RouterState&) -> QWidget* {
        ServicesPagesContext context;
        context.kit = &registry.get<KitContext>();
        context.facts = servicesFacts(registry);
        context.open = [&registry](ServiceAction action) {
            // guarded only returns a function; the trailing parentheses run it at once, within the
            // tap.
            guarded([&registry, action] { openService(registry, action); })();
        };
        context.openRoute = [&registry](const QString& route) {
            guarded([&registry, route] {
                // The name comes from a feature's tile, so it may be one the route table does not
                // hold; guarded then turns the refusal into a warning in the log.
                ZanthRouter& router = registry.get<ZanthRouter>();
                drop(router, router.pushNamed(route), "a feature's services tile");
            })();
        };
        // The messenger is optional here: without it medias keeps its default and the page is
        // still built.
        if (auto* messenger = registry.find<messenger::MessengerState>())
            context.medias = &messenger->mediasState();
        return new ServicesPage(std::move(context));
    });
    routes.setBuilder(
        QStringLiteral("for_homies_privileges_main"), [&registry](const RouterState&) -> QWidget* {
            ForHomiesPagesContext context;
            context.kit = &registry.get<KitContext>();
            context.marketPlaceUser = registry.get<Settings>().isMarketPlaceUser();
            // Resolved once, when the page is built, and copied as a pointer into each callback,
            // whereas the services page's callbacks look the router up at each tap.
            ZanthRouter* router = &registry.get<ZanthRouter>();
            context.navigation.insurance = guarded([router] { nav::goToDmsAndInsurance(*router); });
            // Of the four entries only this one's navigation yields a task, so it alone needs
            // drop.
            context.navigation.materialAid = guarded([router] {
                drop(*router, nav::goToMaterialAidPage(*router), "the benefits menu's material aid");
            });
            context.navigation.discounts = guarded([router] { nav::goToDiscountsPage(*router); });
            context.navigation.promotionalRates =
                guarded([router] { nav::goToPromotionalRatesPage(*router); });
            return new ForHomiesPrivilegesMain(std::move(context));
        });
    routes.setBuilder(QStringLiteral("for_homies_donors_page"), [&registry](const RouterState&) -> QWidget* {
        return new ForHomiesDonorsPage(registry.get<KitContext>());
    });
}

} // namespace zanth::workspace
