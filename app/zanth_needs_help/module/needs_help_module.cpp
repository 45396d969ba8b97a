/*
 * Connects the good deeds and volunteering pages to the application: it registers their repository
 * and gives each named route a builder. Each builder calls pagesContext afresh, which packs
 * services and navigation into callbacks, so the pages are handed functions instead of the
 * registry and the router. The detail page depends on a CmsNeedsHelpInfo travelling in the route's
 * extra, and a redirect turns away locations that carry none.
 */
#include "zanth_needs_help/needs_help_module.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/navigation/dispatching_observer.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/cms_events_repository.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/login_domain.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_needs_help/pages/good_deeds_pages.h"
#include "zanth_needs_help/pages/volunteer_page.h"
#include "zanth_needs_help/repository/needs_help_repository.h"
#include "zanth_needs_help/router/needs_help_navigation.h"

#include <QPointer>

namespace zanth::needs_help {

namespace {

// The factory runs when the repository is first asked for, so the three services it takes must be
// registered by then and not yet at this point. It keeps a reference to the registry, which
// therefore has to outlive it.
void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<NeedsHelpRepository>([&registry] {
        return std::make_shared<NeedsHelpRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                     registry.get<UserActionsRepository>());
    });
}

// The two HR people the good deeds page names, as the deployment gives them; one without a login
// is left out, since it would open nobody's card.
QList<HrContact> hrContacts() {
    QList<HrContact> people;
    const Deployment& deployment = Deployment::current();
    for (const char* which : {"first", "second"}) {
        // Both values are trimmed before the check, so a login made of blanks counts as missing. A
        // person with a login but no name is shown under the login.
        HrContact person{deployment.value({"goodDeedsHrContacts", which, "name"}).trimmed(),
                         deployment.value({"goodDeedsHrContacts", which, "login"}).trimmed()};
        if (!person.login.isEmpty())
            people << HrContact{person.name.isEmpty() ? person.login : person.name, person.login};
    }
    return people;
}

// KitContext and ZanthRouter have to be registered before this is called. The result keeps plain
// pointers to them and references to the registry, so all three must outlive the pages that hold
// the context.
NeedsHelpPagesContext pagesContext(ServiceRegistry& registry) {
    NeedsHelpPagesContext c;
    c.kit = &registry.get<KitContext>();
    // The lookup happens at each call and not while the context is built, so a page sees what is
    // registered at that moment. The pointer does not pass ownership.
    c.repository = [&registry]() -> NeedsHelpRepository* { return registry.find<NeedsHelpRepository>(); };
    c.events = [&registry]() -> CmsEventsRepository* { return registry.find<CmsEventsRepository>(); };
    // Each call makes a new repository that belongs to the caller, so two pages do not share a
    // section repository. The caller must be ready for null when the API client or the user
    // actions are not registered.
    c.sectionRepository = [&registry]() -> std::unique_ptr<NewCmsSectionRepository> {
        if (!registry.isRegistered<ApiClient>() || !registry.isRegistered<UserActionsRepository>())
            return nullptr;
        return std::make_unique<NewCmsSectionRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                         registry.get<UserActionsRepository>());
    };
    if (const ZanthContentServices* content = ZanthContentServices::of(*c.kit))
        c.storageBase = content->storage();
    c.hrContacts = hrContacts();
    c.loginSuffix = LoginDomainExt::value(LoginDomain::go);
    c.bottomPadding = BottomActionWrapper::calculateBottomPadding(0);
    ZanthRouter* router = &registry.get<ZanthRouter>();
    c.openGoodDeeds = [router] { nav::goToForHomiesGoodDeedsPage(*router); };
    c.openVolunteering = [router] { nav::goToForHomiesVolunteerPage(*router); };
    c.openArchive = [router] { nav::goToNeedsHelpAchievePage(*router); };
    c.openDetail = [router](const CmsNeedsHelpInfo& item) { nav::goToNeedsHelpDetailPage(*router, item); };
    c.openUser = [router](const QString& upn) { nav::goToUserDetailsPage(*router, upn); };
    // Without a registered DispatchingObserver the tap does nothing.
    c.openRoom = [&registry, router](const QString& roomId) {
        if (auto* workspace = registry.find<DispatchingObserver>())
            nav::goToRoomById(*router, *workspace, roomId);
    };
    c.openEvents = [router](const QString& section, const QString& title) {
        // The coroutine takes copies of section and title. The callback returns at the first
        // suspension, and references to its arguments could dangle by the time the work resumes.
        spawn(router, [router, section, title]() -> QCoro::Task<void> {
            auto opening = nav::goToPosterEventsBySectionPage(*router, section, title);
            co_await std::move(opening);
        }, "the volunteering events");
    };
    c.copy = [&registry](const QString& text) {
        if (auto* links = registry.find<helpers::LinkHelpers>())
            links->copyToClipboard(text);
    };
    c.openGallery = [&registry, router](const QStringList& urls, int index) {
        spawn(router, [&registry, urls, index]() -> QCoro::Task<void> {
            auto opening = goToCMSPhotoGalleryPage(registry, urls, index);
            co_await std::move(opening);
        }, "a good deed's pictures");
    };
    // The QPointer turns null when the modals object is destroyed, so a page that lives longer can
    // still call showSheet.
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    c.showSheet = [modals](QWidget* sheet) {
        // The callback takes over the sheet in either case. With nobody left to show it, it is
        // deleted here, as otherwise it would leak.
        if (!modals) {
            delete sheet;
            return;
        }
        ZanthSheetSurface::Settings surface;
        surface.content = sheet;
        surface.scrolls = false;
        spawn(modals, [modals, surface]() -> QCoro::Task<void> {
            auto showing = modals->showSheet(surface, 0.9);
            co_await std::move(showing);
        }, "a good deed in a sheet");
    };
    // The pointer is copied out first because c is a local: a lambda that referred to c itself
    // would dangle after the return.
    KitContext* kit = c.kit;
    c.closeSheet = [kit](QWidget* sheet) { modalPop(*kit, sheet); };
    return c;
}

// The parent of the location: its path without the last segment.
QString parentLocation(const RouterState& state) {
    // Empty parts are skipped, so a trailing slash does not count as a segment. "/a/b/c" splits
    // into a, b and c and gives "/a/b"; "/a" and "/" both give "/".
    QStringList segments = state.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!segments.isEmpty())
        segments.removeLast();
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

// Asks for exactly this type, so an empty extra or one holding something else does not count. The
// detail page's builder and its redirect share this test and so cannot disagree about the same
// state.
bool carriesRequest(const RouterState& state) {
    return state.extra.metaType() == QMetaType::fromType<CmsNeedsHelpInfo>();
}

} // namespace

std::vector<RegistryRow> NeedsHelpModule::rows(const ModuleContext&) const {
    return {{"NeedsHelpRepository", registerRepository}};
}

// The builders run later, on navigation, and hold the registry by reference, so it must live as
// long as the routes do. Building the context inside them, and not once here, means that services
// are looked up only when a page is opened.
void NeedsHelpModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    routes.setBuilder(QStringLiteral("for_homies_good_deeds_main"), [&registry](const RouterState&) -> QWidget* {
        return new ForHomiesGoodDeedsMain(pagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("for_homies_good_deeds_page"), [&registry](const RouterState&) -> QWidget* {
        return new ForHomiesGoodDeedsPage(pagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("good_deeds_achieve_page"), [&registry](const RouterState&) -> QWidget* {
        return new GoodDeedsAchievePage(pagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("for_homies_volunteer_page"), [&registry](const RouterState&) -> QWidget* {
        return new ForHomiesVolunteerPage(pagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("needs_help_detail_page"), [&registry](const RouterState& state) -> QWidget* {
        // An extra of another type gives the page an empty request, so the builder does not depend
        // on the redirect having run.
        return new NeedsHelpDetailPage(pagesContext(registry),
                                       carriesRequest(state) ? state.extra.value<CmsNeedsHelpInfo>() : CmsNeedsHelpInfo());
    });
    // Reached by its address alone (a link, a reload) the page has no request to show.
    if (const int index = routes.indexOf(QStringLiteral("needs_help_detail_page")); index >= 0)
        routes.at(index).redirect = [](const RouterState& state) -> std::optional<QString> {
            // No value means the navigation goes on to the detail page. Otherwise the user lands
            // one level up, on the path that parentLocation works out from the address.
            if (carriesRequest(state))
                return std::nullopt;
            return parentLocation(state);
        };
}

} // namespace zanth::needs_help
