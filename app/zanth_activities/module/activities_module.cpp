/*
 * Plugs the events feature into the app: it supplies three store registrations, the builders of
 * four routes, two logout steps and the sources for the home deck and the favourites tab. Pages
 * know nothing of the registry; the helpers here turn it into contexts of callbacks, which look up
 * the router or a repository when they are called. Events opened from the poster, the home deck, a
 * tag or the favourites pass through openActivity. The home deck, the poster pages and the
 * favourites tab work on the one ActivitiesState that the registry holds, so logout has to dispose
 * it and its inner states.
 */
#include "zanth_activities/activities_module.h"

#include "zanth_activities/pages/activity_by_tag_page.h"
#include "zanth_activities/pages/activity_page.h"
#include "zanth_activities/router/activities_routes.h"
#include "zanth_activities/pages/poster_events_page.h"
#include "zanth_activities/stores/activities_state.h"
#include "zanth_activities/stores/favorite_activities_state.h"
#include "zanth_activities/ui/activity_row.h"
#include "zanth_activities/ui/home_activities_section.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/cms_events_repository.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/stores/home/paged_favorites_tab.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_sheet_surface.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/screen_hooks.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth::activities {

namespace {

// Gives null for a type that was not registered, so a caller can carry on without it. The pointer
// belongs to the registry. The stores receive this call wrapped in a lambda and not its result, so
// the answer is worked out anew at the time of use.
template <typename T> T* lookup(ServiceRegistry& registry) {
    return registry.isRegistered<T>() ? &registry.get<T>() : nullptr;
}

// The three collaborators are fetched when the factory runs, not when this row is registered, so
// they must be registered by the first use of the repository. The lambda keeps a reference to the
// registry, which has to outlive it.
void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<CmsEventsRepository>([&registry] {
        return std::make_shared<CmsEventsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                     registry.get<UserActionsRepository>());
    });
}

void registerActivities(ServiceRegistry& registry) {
    // The state is given a way to find the repository, not the repository itself, so creating the
    // state does not create the repository, and a missing one shows up as null at the call.
    registry.registerLazySingleton<ActivitiesState>([&registry] {
        return std::make_shared<ActivitiesState>(
            [&registry] { return lookup<CmsEventsRepository>(registry); });
    });
}

// CmsFavoritesRepository is not among the rows of this module, so its lookup gives null until
// something else registers it. ActivitiesState is looked up the same way, which keeps the two
// stores free of a fixed creation order.
void registerFavorites(ServiceRegistry& registry) {
    registry.registerLazySingleton<FavoriteActivitiesState>([&registry] {
        FavoriteActivitiesState::Collaborators c;
        c.repository = [&registry] { return lookup<CmsFavoritesRepository>(registry); };
        c.activities = [&registry] { return lookup<ActivitiesState>(registry); };
        return std::make_shared<FavoriteActivitiesState>(std::move(c));
    });
}

// Without a router the tap does nothing. The id travels to the route as a QVariant holding a
// 64-bit integer.
void openActivity(ServiceRegistry& registry, std::int64_t id) {
    if (auto* router = registry.find<ZanthRouter>())
        nav::goToBaseActivityDetailPage(*router, QVariant::fromValue(id));
}

// The deck's explanation: a scrolling sheet on the background colour with corners of 16.
std::function<void(QWidget*)> sheetShower(ServiceRegistry& registry) {
    // The returned function may be kept longer than the modals exist, so they are held weakly and
    // tested on each call. The kit is a plain pointer and must outlive the function.
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    KitContext* kit = &registry.get<KitContext>();
    return [modals, kit](QWidget* sheet) {
        // The caller gives the sheet away with the call. With no modals to take it over, it is
        // deleted here, or it would leak.
        if (!modals) {
            delete sheet;
            return;
        }
        ZanthSheetSurface::Settings surface;
        surface.content = sheet;
        // The colour is read when the sheet is shown, so a theme changed since the function was
        // made is respected.
        surface.colour = qcolor(kit->theme().colors().background);
        spawn(
            modals,
            [modals, surface]() -> QCoro::Task<void> {
                auto showing = modals->showSheet(surface);
                co_await std::move(showing);
            },
            "the deck's explanation");
    };
}

// Shared by the event page and the cards of the favourites tab, so both kinds of ActivityState
// reach the same repository and the same ActivitiesState.
ActivityState::Collaborators activityCollaborators(ServiceRegistry& registry) {
    ActivityState::Collaborators c;
    c.repository = [&registry] { return lookup<CmsEventsRepository>(registry); };
    c.activities = [&registry] { return lookup<ActivitiesState>(registry); };
    return c;
}

// Builds what one event page needs. The kit must be registered, since it is fetched with get; the
// router is searched for at each tap, and the tap is dropped when there is none.
ActivityPageContext activityPageContext(ServiceRegistry& registry) {
    ActivityPageContext context;
    context.kit = &registry.get<KitContext>();
    context.store = activityCollaborators(registry);
    // The content services can be absent; storageBase then keeps its default value.
    if (const ZanthContentServices* services = ZanthContentServices::of(*context.kit))
        context.storageBase = services->storage();
    context.openTag = [&registry](const QString& tag) {
        if (auto* router = registry.find<ZanthRouter>())
            goToActivityByTagsPage(*router, tag);
    };
    context.share = [&registry](const BaseCmsActivity& activity) {
        auto* router = registry.find<ZanthRouter>();
        if (!router)
            return;
        // The event is copied into a QVariant, so the room choice page does not depend on the
        // event page staying open.
        messenger::mnav::RoomSelectItems items;
        items.activity = QVariant::fromValue(activity);
        items.title = QStringLiteral("Поделиться мероприятием");
        messenger::mnav::goToRoomSelectPage(*router, std::move(items));
    };
    context.openGallery = [&registry](const QStringList& urls, int index) {
        // The registry, addresses and index go in as parameters and not as captures. A coroutine
        // copies its parameters into its own frame, while the captures live in the lambda object,
        // which is gone at the end of this statement, before a suspended coroutine resumes.
        spawn(
            &registry.get<KitContext>(),
            [](ServiceRegistry* r, QStringList u, int i) -> QCoro::Task<void> {
                auto opening = goToCMSPhotoGalleryPage(*r, u, i);
                co_await std::move(opening);
            }(&registry, urls, index),
            "the event's pictures");
    };
    context.showUnderConstruction = [] { return helpers::showUnderConstruction(); };
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    context.showError = [modals](QString error, QString requestId) -> QCoro::Task<void> {
        // With the modals gone the task ends at once, and a page awaiting it goes on as if the
        // dialog had been closed.
        if (!modals)
            co_return;
        auto showing = modals->showFailureDialog(std::move(error), std::move(requestId));
        co_await std::move(showing);
    };
    return context;
}

// Serves both the full poster and the list of one category. Here the router is fetched with get,
// so it must be registered before either page is built.
PosterPagesContext pagesContext(ServiceRegistry& registry) {
    PosterPagesContext context;
    context.kit = &registry.get<KitContext>();
    context.activities = &registry.get<ActivitiesState>();
    ZanthRouter* router = &registry.get<ZanthRouter>();
    // The category's list opens without a title of its own.
    context.openCategory = [router](const QString& section) {
        // The section name is a parameter of the coroutine for the same reason as in openGallery:
        // it has to survive the suspension.
        spawn(
            router,
            [](ZanthRouter* r, QString s) -> QCoro::Task<void> {
                auto pushing = nav::goToPosterEventsBySectionPage(*r, s);
                co_await std::move(pushing);
            }(router, section),
            "the category's events");
    };
    context.openActivity = [&registry](std::int64_t id) { openActivity(registry, id); };
    context.showSheet = sheetShower(registry);
    return context;
}

// The section shows the swiper state inside the shared ActivitiesState, the same object that
// HomeEventsSwiper::initialize starts and the logout step disposes.
HomeActivitiesSection* makeHomeSection(ServiceRegistry& registry, QWidget* parent) {
    HomeActivitiesSection::Settings s;
    s.showAll = true;
    s.padding = QMargins(24, 0, 24, 0);
    s.openActivity = [&registry](qint64 id) { openActivity(registry, id); };
    s.openPoster = [&registry] {
        if (auto* router = registry.find<ZanthRouter>())
            nav::goToPosterEventsPage(*router, false);
    };
    s.showSheet = sheetShower(registry);
    return new HomeActivitiesSection(registry.get<KitContext>(),
                                     registry.get<ActivitiesState>().activitiesSwiperState(), s, parent);
}

// The home page's deck "Афиша".
class HomeEventsSwiper final : public HomeEventsSwiperSource {
public:
    explicit HomeEventsSwiper(ServiceRegistry& registry) : m_registry(registry) {}
    // Nothing is awaited here. The co_return is what makes the function a coroutine and so
    // produces the task that the interface asks for.
    QCoro::Task<void> initialize() override {
        m_registry.get<ActivitiesState>().activitiesSwiperState().initialize();
        co_return;
    }
    QWidget* makeSection(QWidget* parent) override { return makeHomeSection(m_registry, parent); }

private:
    ServiceRegistry& m_registry;
};

// The favourites page's tab of events.
class FavoriteActivitiesTab final : public PagedFavoritesTab<FavoriteActivitiesState> {
public:
    // The base receives a function, so the favourites store is not fetched while the tab is being
    // constructed. The lambda captures the parameter because m_registry is not yet set when the
    // base is built.
    explicit FavoriteActivitiesTab(ServiceRegistry& registry)
        : PagedFavoritesTab([&registry]() -> FavoriteActivitiesState& { return registry.get<FavoriteActivitiesState>(); }),
          m_registry(registry) {}

    QBindable<int> bindableCount() override {
        // The binding is installed on the first call and kept afterwards. Qt notes which
        // properties are read while it is evaluated and recalculates the count when one of them
        // changes.
        if (!m_count.hasBinding())
            m_count.setBinding([activities = &m_registry.get<ActivitiesState>()] {
                return int(activities->favoriteActivities().size());
            });
        return &m_count;
    }
    QWidget* makeCard(int index, QWidget* parent) override {
        // A local copy of the list keeps favourites[index] valid while the card is built, even if
        // the store changes its own list.
        const QList<BaseCmsActivity> favourites = m_registry.get<ActivitiesState>().favoriteActivities();
        // The index may come from a count that the list no longer matches. With three favourites,
        // 0 to 2 give a card, while -1 and 3 give null.
        if (index < 0 || index >= favourites.size())
            return nullptr;
        ServiceRegistry* registry = &m_registry;
        QWidget* row = activityRow(
            m_registry.get<KitContext>(), favourites[index],
            [registry, id = favourites[index].id] { openActivity(*registry, id); }, parent);
        // Each banner keeps its event's store for as long as it shows.
        auto* store = new ActivityState(activityCollaborators(m_registry), favourites[index].id, false, row);
        // The load is started and not awaited: the card is returned straight away.
        spawn(store, store->initialize(), "ActivityState::initialize");
        return row;
    }

private:
    ServiceRegistry& m_registry;
    QProperty<int> m_count{0};
};

} // namespace

// Hands over the registering functions without running them. Their factories look up collaborators
// late, so the order of the rows does not decide what can be built.
std::vector<RegistryRow> ActivitiesModule::rows(const ModuleContext&) const {
    return {{"CmsEventsRepository", registerRepository},
            {"ActivitiesState", registerActivities},
            {"FavoriteActivitiesState", registerFavorites}};
}

// The builders run when a route is opened, so each visit gets a page with a fresh context. They
// hold the registry by reference, and it must outlive the route table.
void ActivitiesModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    routes.setBuilder(QStringLiteral("poster_events"), [&registry](const RouterState&) -> QWidget* {
        return new PosterEventsPage(pagesContext(registry));
    });
    routes.setBuilder(
        QStringLiteral("poster_events_by_category_page"), [&registry](const RouterState& state) -> QWidget* {
            return new PosterEventsBySectionPage(pagesContext(registry),
                                                 state.pathParameter(QStringLiteral("section")),
                                                 state.queryParameters.value(QStringLiteral("pageTitle")));
        });
    // An id that is not a plain number becomes 0, and the page is still built with it.
    routes.setBuilder(QStringLiteral("activity_page"), [&registry](const RouterState& state) -> QWidget* {
        return new ActivityPage(activityPageContext(registry),
                                ActivityPage::parseId(state.pathParameter(QStringLiteral("id"))));
    });
    routes.setBuilder(
        QStringLiteral("activity_by_tag_page"), [&registry](const RouterState& state) -> QWidget* {
            ActivityByTagPage::Context context;
            context.kit = &registry.get<KitContext>();
            context.repository = [&registry] { return lookup<CmsEventsRepository>(registry); };
            context.openActivity = [&registry](std::int64_t id) { openActivity(registry, id); };
            return new ActivityByTagPage(std::move(context), state.pathParameter(QStringLiteral("tag")));
        });
}

void ActivitiesModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    // The deck and the liked list outlive the poster's visits, not the user.
    steps.disposeStoreEnds.emplace_back(QStringLiteral("ActivitiesState"),
                                        [&registry]() -> QCoro::Task<void> {
                                            // Asking isReady first keeps the logout from fetching
                                            // a store that is not ready just to dispose it.
                                            if (registry.isReady<ActivitiesState>()) {
                                                ActivitiesState& activities = registry.get<ActivitiesState>();
                                                activities.dispose();
                                                // The swiper and the liked list are disposed by
                                                // calls of their own, after the state that holds
                                                // them.
                                                activities.activitiesSwiperState().dispose();
                                                activities.likedActivitiesLocalState().dispose();
                                            }
                                            co_return;
                                        });
    steps.disposeStoreEnds.emplace_back(QStringLiteral("FavoriteActivitiesState"),
                                        [&registry]() -> QCoro::Task<void> {
                                            // The same test as for ActivitiesState: a favourites
                                            // store that is not ready is left alone.
                                            if (registry.isReady<FavoriteActivitiesState>())
                                                registry.get<FavoriteActivitiesState>().dispose();
                                            co_return;
                                        });
}

// Both sources store just the registry reference here. The stores behind them are fetched when a
// page asks for a section, a count or a card.
void ActivitiesModule::addSources(FeatureSources& sources, ServiceRegistry& registry) const {
    sources.eventsSwiper = std::make_shared<HomeEventsSwiper>(registry);
    sources.favoriteActivities = std::make_shared<FavoriteActivitiesTab>(registry);
}

} // namespace zanth::activities
