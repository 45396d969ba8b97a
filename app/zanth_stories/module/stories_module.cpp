/*
 * Connects the stories feature to the program: stores and repository, two page routes,
 * notification taps, logout, and the sources that the home and favourites pages draw from. The
 * home strip, the favourites tab and the ordinary viewer share the single StoriesState in the
 * registry, so the filter one of them sets is seen by the others. Most callbacks look services up
 * when they run and do nothing if one is absent. They hold the registry by reference, so it must
 * outlive the pages, sources and steps made here.
 */
#include "zanth_stories/stories_module.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/marketing/mindbox_service.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/story_small.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_stories/repository/cms_stories_repository.h"
#include "zanth_stories/stores/favorite_stories_state.h"
#include "zanth_common/models/notifications/notification_payload.h"
#include "zanth_common/router/notification_taps.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/start_redirects.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/repositories/statistics_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_stories/pages/stories_page.h"
#include "zanth_stories/stores/stories_state.h"
#include "zanth_stories/ui/list_of_stories.h"

namespace zanth::stories {

namespace {

// Turns an unregistered type into null where a caller expects a pointer it can test.
template <typename T> T* lookup(ServiceRegistry& registry) {
    return registry.isRegistered<T>() ? &registry.get<T>() : nullptr;
}

void openStory(ServiceRegistry& registry, std::int64_t id) {
    // The filter travels inside a QVariant; the "stories_page" builder below unpacks it by its
    // exact type.
    if (auto* router = registry.find<ZanthRouter>())
        nav::goToStoriesPage(*router, int(id), QVariant::fromValue(cmsStoriesFilter()));
}

// The main page's strip on the home page.
class HomeStories final : public HomeStoriesSource {
public:
    explicit HomeStories(ServiceRegistry& registry) : m_registry(registry) {}
    // The store is fetched at each use and not kept, so making this source does not yet create the
    // lazy singleton.
    StoriesState& state() { return m_registry.get<StoriesState>(); }

    QCoro::Task<void> initialize(bool showPreload) override { return state().initialize(showPreload); }
    QCoro::Task<void> refreshMainPage() override {
        StoriesState& stories = state();
        // The filter is awaited before the refresh starts, as the store may still hold another
        // one, such as the favourites filter.
        auto setting = stories.setCurrentFilter(StoriesState::mainPageFilter(), false);
        co_await std::move(setting);
        auto refreshing = stories.refresh();
        co_await std::move(refreshing);
    }
    QBindable<bool> bindableLoading() override { return state().bindableIsLoading(); }
    QBindable<int> bindableCount() override {
        // The binding is set up on the first request and then kept. It reads the filtered list
        // through its bindable, so the count is worked out again when that list changes. The store
        // is created at this point if it was not before.
        if (!m_count.hasBinding())
            m_count.setBinding([stories = &state()] { return int(stories->bindableFilteredStories().value().size()); });
        return &m_count;
    }
    QWidget* makeRow(QWidget* parent) override { return makeStrip(m_registry, parent); }

    // This needs only the registry, so it is static, and the tap closure does not depend on a
    // HomeStories object.
    static QWidget* makeStrip(ServiceRegistry& registry, QWidget* parent) {
        return ListOfStories::over(registry.get<KitContext>(), registry.get<StoriesState>(),
                                   [&registry](std::int64_t id) { openStory(registry, id); }, parent);
    }

private:
    ServiceRegistry& m_registry;
    QProperty<int> m_count{0};
};

// The favourites page's tab of stories.
class FavoriteStoriesTab final : public FavoritesTabSource {
public:
    explicit FavoriteStoriesTab(ServiceRegistry& registry) : m_registry(registry) {}
    FavoriteStoriesState& state() { return m_registry.get<FavoriteStoriesState>(); }

    QCoro::Task<void> initialize() override {
        FavoriteStoriesState& favorites = state();
        auto loading = favorites.initialize();
        co_await std::move(loading);
        // The page has no paging of its own: the rest follows while the service reports more.
        while (favorites.canLoadMore() && !favorites.hasNetworkError()) {
            // The size before the request shows whether it brought anything. With 20 held and 40
            // afterwards the loop goes on; if the next request leaves 40, then 40 <= 40 ends it,
            // even if canLoadMore() still says yes. Without this test, a service that keeps
            // promising more but sends nothing would be asked forever.
            const int held = int(favorites.favoriteStories().size());
            auto more = favorites.loadFavorites();
            co_await std::move(more);
            if (int(favorites.favoriteStories().size()) <= held)
                break;
        }
    }
    QCoro::Task<void> refresh() override { return state().refresh(); }
    QBindable<bool> bindableLoading() override { return state().bindableIsLoading(); }
    QBindable<int> bindableCount() override {
        // The count comes from StoriesState and not from this tab's own store, because makeCard()
        // indexes that same favourites list.
        if (!m_count.hasBinding())
            m_count.setBinding([stories = &m_registry.get<StoriesState>()] {
                return int(stories->bindableFavoriteStories().value().size());
            });
        return &m_count;
    }
    QBindable<bool> bindableHasNetworkError() override { return state().bindableHasNetworkError(); }
    QString error() const override { return m_registry.get<FavoriteStoriesState>().error(); }
    QString requestId() const override { return m_registry.get<FavoriteStoriesState>().requestId(); }
    void clearError() override { state().clearError(); }
    QWidget* makeCard(int index, QWidget* parent) override {
        const QList<CmsStory> favourites = m_registry.get<StoriesState>().favoriteStories();
        // The list can shrink between the moment the page reads the count and the moment it asks
        // for a card; such an index gives null, which the caller has to expect.
        if (index < 0 || index >= favourites.size())
            return nullptr;
        KitContext& kit = m_registry.get<KitContext>();
        const ZanthContentServices* services = ZanthContentServices::of(kit);
        StorySmall::Settings tile;
        tile.story = favourites[index];
        tile.storageBase = services ? services->storage() : QString();
        // The closure takes the registry pointer and the story's id by value, so a card's tap
        // depends neither on this source nor on the local list.
        ServiceRegistry* registry = &m_registry;
        tile.onTap = [registry, id = favourites[index].id] {
            if (auto* router = registry->find<ZanthRouter>())
                nav::goToStoriesPage(*router, int(id), QVariant::fromValue(StoriesState::favoritesFilter()));
        };
        return new StorySmall(kit, std::move(tile), parent);
    }
    void leave() override {
        // The viewer opened from a card is given the favourites filter and works on the shared
        // store, so leaving puts the main page's filter back for the home strip.
        StoriesState& stories = m_registry.get<StoriesState>();
        spawn(&stories, stories.setCurrentFilter(StoriesState::mainPageFilter(), false), "StoriesState::setCurrentFilter");
    }

private:
    ServiceRegistry& m_registry;
    QProperty<int> m_count{0};
};

// Collects what the viewer page needs into one structure of functions. appUpdate tells the two
// routes apart: it is true only for the page about the app's own version.
StoriesPageServices pageServices(ServiceRegistry& registry, bool appUpdate) {
    StoriesPageServices s;
    s.kit = &registry.get<KitContext>();
    // This may be null when the store is not registered, unlike the kit and the stories store,
    // which are fetched with get.
    s.favorites = lookup<FavoriteStoriesState>(registry);
    // c refers into s, so filling it fills the structure that is returned.
    StoriesPageStateLocal::Collaborators& c = s.state;
    c.stories = &registry.get<StoriesState>();
    c.isAppUpdateStoryView = [appUpdate] { return appUpdate; };
    // Each call makes a separate StoriesState that the caller owns; what is loaded into it does
    // not alter the shared one in the registry. It still uses the registered repository and
    // favourites store.
    c.makePrivateStories = [&registry] {
        return std::make_unique<StoriesState>([&registry] { return lookup<CmsStoriesRepository>(registry); },
                                              [&registry] { return lookup<FavoriteStoriesState>(registry); });
    };
    c.clearAppUpdateFlag = [&registry] {
        if (auto* settings = registry.find<Settings>())
            settings->setAppUpdateStoryPending(false);
    };
    // Without the statistics store, sending counts as switched off.
    c.isSendEnabled = [&registry] {
        auto* statistic = registry.find<UserActionsStaticticState>();
        return statistic && statistic->isSendEnabled();
    };
    c.sendMarketing = [&registry](const QString& operation, const QJsonObject& body) {
        if (auto* marketing = registry.find<MindboxService>())
            marketing->executeAsyncOperation(operation, body);
    };
    // The kit pointer is copied out because s is local: a closure that referred to s would dangle
    // after the return.
    KitContext* kit = s.kit;
    s.storageBase = [kit] {
        const ZanthContentServices* content = ZanthContentServices::of(*kit);
        return content ? content->storage() : QString();
    };
    // Without settings the map is empty and the picture is requested with no extra headers.
    s.imageHeaders = [&registry](const QString& url) {
        auto* settings = registry.find<Settings>();
        return settings ? helpers::cmsHeaders(*settings, url) : QMap<QString, QString>();
    };
    s.close = [&registry] {
        auto* router = registry.find<ZanthRouter>();
        // canPop() is asked first, so closing does nothing when there is no page to go back to.
        if (router && router->canPop())
            router->pop();
    };
    s.share = [&registry](const CmsStory& story) {
        auto* router = registry.find<ZanthRouter>();
        if (!router)
            return;
        // The story goes along inside the room selection's items, so the page where the user picks
        // a chat receives the whole story and not just its id.
        messenger::mnav::RoomSelectItems items;
        items.story = QVariant::fromValue(story);
        items.title = QStringLiteral("Поделиться историей");
        messenger::mnav::goToRoomSelectPage(*router, std::move(items));
    };
    s.openLink = [&registry](const QString& url) {
        if (auto* links = registry.find<helpers::LinkHelpers>())
            links->launchUrl(url);
    };
    // The modals are looked up once, while the services are put together, and not at each error.
    // If there are none by then, errors from this page are not shown.
    ZanthModals* modals = registry.find<ZanthModals>();
    auto failure = failureDialogAction(modals, QStringLiteral("Хорошо"));
    s.showError = [modals, failure](const QString& text, const QString& requestId) {
        if (modals)
            spawn(modals, failure(text, requestId), "the stories error");
    };
    return s;
}

} // namespace

// All three rows register lazy singletons, so the order of the rows does not decide the order of
// creation.
std::vector<RegistryRow> StoriesModule::rows(const ModuleContext&) const {
    return {
        {"CmsStoriesRepository",
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<CmsStoriesRepository>([&registry] {
                 return std::make_shared<CmsStoriesRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                               registry.get<UserActionsRepository>());
             });
         }},
        {"StoriesState",
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<StoriesState>([&registry] {
                 // StoriesState and FavoriteStoriesState refer to each other. Each gets a lookup
                 // function and not the object, so building one does not at once require the
                 // other, which would go round in a circle.
                 return std::make_shared<StoriesState>([&registry] { return lookup<CmsStoriesRepository>(registry); },
                                                       [&registry] { return lookup<FavoriteStoriesState>(registry); });
             });
         }},
        {"FavoriteStoriesState",
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<FavoriteStoriesState>([&registry] {
                 FavoriteStoriesState::Collaborators c;
                 c.favorites = [&registry] { return lookup<CmsFavoritesRepository>(registry); };
                 c.repository = [&registry] { return lookup<CmsStoriesRepository>(registry); };
                 c.stories = [&registry] { return lookup<StoriesState>(registry); };
                 return std::make_shared<FavoriteStoriesState>(std::move(c));
             });
         }},
    };
}

void StoriesModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    routes.setBuilder(QStringLiteral("stories_page"), [&registry](const RouterState& state) -> QWidget* {
        bool isNumber = false;
        // A path of "12" gives 12; text that is not a number leaves isNumber false, and the page
        // is opened with id 0.
        const qlonglong id = state.pathParameter(QStringLiteral("id")).toLongLong(&isNumber);
        std::optional<CmsStoriesFilter> filter;
        // The filter is taken only if the extra holds exactly a CmsStoriesFilter. Anything else,
        // including no extra, leaves it unset.
        if (state.extra.metaType() == QMetaType::fromType<CmsStoriesFilter>())
            filter = state.extra.value<CmsStoriesFilter>();
        return new StoriesPage(pageServices(registry, false), isNumber ? id : 0, filter);
    });
    // The route is the story about this version, whatever the flag says by now: the viewer holds
    // only that story and hands the start-up on when it closes.
    routes.setBuilder(QStringLiteral("app_update_story_page"), [&registry](const RouterState&) -> QWidget* {
        // The last argument runs the rest of the start-up. A registered StartUpEnd with its
        // function set goes first; failing that, the router is used, and with neither nothing
        // happens.
        return new StoriesPage(pageServices(registry, true), std::nullopt, std::nullopt, [&registry] {
            if (const auto* end = registry.find<StartUpEnd>(); end && end->nextEnd)
                end->nextEnd();
            else if (auto* router = registry.find<ZanthRouter>())
                nextEnd(*router);
        });
    });
}

void StoriesModule::addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const {
    taps.add(AppEntryType::stories, [&registry](const NotificationPayload& tap) {
        bool isNumber = false;
        // isNumber starts false and is set only by a successful conversion, so a tap with no entry
        // id is ignored just like one with a malformed id. "15" opens story 15, while "abc" opens
        // nothing.
        const int id = tap.entryId ? tap.entryId->toInt(&isNumber) : 0;
        if (isNumber)
            nav::goToStoriesPage(registry.get<ZanthRouter>(), id, {}, true);
    });
}

void StoriesModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    // The next user must meet none of this one's stories or marks.
    steps.disposeInitializedStates = [previous = steps.disposeInitializedStates, &registry] {
        // isReady() is asked before get(), because get() would create a lazy store at logout
        // merely to dispose of it.
        if (registry.isReady<StoriesState>()) {
            StoriesState& stories = registry.get<StoriesState>();
            spawn(&stories, stories.dispose(), "StoriesState::dispose");
        }
        if (registry.isReady<FavoriteStoriesState>()) {
            FavoriteStoriesState& favorites = registry.get<FavoriteStoriesState>();
            spawn(&favorites, favorites.dispose(), "FavoriteStoriesState::dispose");
        }
        // The step that was there before is captured when the new one is set, and it runs last.
        // Leaving out this call would silently drop the clean-up added by other modules.
        if (previous)
            previous();
    };
}

void StoriesModule::addSources(FeatureSources& sources, ServiceRegistry& registry) const {
    // Both sources keep a reference to the registry and fetch the stores only when used, so adding
    // them loads nothing.
    sources.stories = std::make_shared<HomeStories>(registry);
    sources.favoriteStories = std::make_shared<FavoriteStoriesTab>(registry);
    sources.hasAppUpdateStory = [&registry]() -> QCoro::Task<bool> {
        auto* repository = lookup<CmsStoriesRepository>(registry);
        if (!repository)
            co_return false;
        auto fetching = repository->fetchAppUpdateStory();
        const LoadResult<std::optional<CmsStory>> result = co_await std::move(fetching);
        // Three things must hold: the request succeeded, the result carries data, and the optional
        // inside it names a story. A successful answer with no story for this version therefore
        // gives false, as does a failed request.
        co_return result.isSuccess() && result.data && result.data->has_value();
    };
}

} // namespace zanth::stories
