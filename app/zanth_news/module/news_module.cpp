/*
 * Plugs the news feature into the application: registers its repositories and stores, builds its
 * pages for the routes, feeds the home and favourites pages, and adds the logout step and the
 * notification tap. Registration comes first and only stores factories; a store is built when
 * something first asks the registry for it. Pages are given structs of callbacks assembled here,
 * so they reach the router, dialogs and settings without knowing the registry. The stores refer to
 * one another through callbacks too, looked up when used. These lambdas and source objects hold
 * the registry by reference, so it must outlive them.
 */
#include "zanth_news/news_module.h"

#include "zanth_common/models/notifications/notification_payload.h"
#include "zanth_common/router/notification_taps.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_common/services/network/image_cache.h"
#include "zanth_common/services/platform/share_sheet.h"
#include "zanth_news/pages/news_by_tag_page.h"
#include "zanth_news/pages/news_item_comments_page.h"
#include "zanth_news/pages/news_item_detail.h"
#include "zanth_news/pages/news_page.h"
#include "zanth_news/repository/cms_comments_repository.h"
#include "zanth_news/repository/cms_news_repository.h"
#include "zanth_news/router/news_router.h"
#include "zanth_news/stores/appeals_state.h"
#include "zanth_news/stores/favorite_news_state.h"
#include "zanth_news/stores/news_item_state.h"
#include "zanth_news/stores/news_state.h"
#include "zanth_news/ui/news_items.h"
#include "zanth_stories/stores/stories_state.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zanth::news {

namespace {

// Resolves an optional dependency: an unregistered type gives null, and get() is reached only
// after that check. The pointer is borrowed from the registry, so a caller must test it for null
// and must not delete it.
template <typename T> T* lookup(ServiceRegistry& registry) {
    return registry.isRegistered<T>() ? &registry.get<T>() : nullptr;
}

// KitContext is required at once, while the router and the settings are looked up inside the
// callbacks at each call. Without them a card still builds: opening it does nothing and its
// pictures are asked for with no extra headers.
NewsCardServices cardServices(ServiceRegistry& registry) {
    NewsCardServices services;
    services.kit = &registry.get<KitContext>();
    KitContext* kit = services.kit;
    // The lambda copies the kit pointer and not the struct around it, because that struct is a
    // local returned by value and a reference to it would dangle. With no content services the
    // base is an empty string.
    services.storageBase = [kit] {
        const ZanthContentServices* content = ZanthContentServices::of(*kit);
        return content ? content->storage() : QString();
    };
    // Settings are read for each url, so a picture asked for after they change gets headers built
    // from the new values.
    services.imageHeaders = [&registry](const QString& url) {
        auto* settings = registry.find<Settings>();
        return settings ? helpers::cmsHeaders(*settings, url) : QMap<QString, QString>();
    };
    services.open = [&registry](const CmsNews& news) {
        // The item's page makes it current, which counts it read everywhere.
        if (auto* router = registry.find<ZanthRouter>())
            goToNewsItemDetail(*router, news);
    };
    return services;
}

// The kit and the news store must be registered before a feed page is built. Stories are optional:
// the pointer stays null when that store is not registered, and the page has to cope with it.
NewsPagesContext pagesContext(ServiceRegistry& registry) {
    NewsPagesContext context;
    context.kit = &registry.get<KitContext>();
    context.news = &registry.get<NewsState>();
    context.stories = lookup<stories::StoriesState>(registry);
    context.cards = cardServices(registry);
    context.openStory = [&registry](std::int64_t id) {
        if (auto* router = registry.find<ZanthRouter>())
            nav::goToStoriesPage(*router, int(id), QVariant::fromValue(cmsStoriesFilter()));
    };
    // The dialog action is made once, with the modals known at this moment and this page's own
    // button caption; the detail pages make theirs with another caption.
    context.showError = failureDialogAction(registry.find<ZanthModals>(), QStringLiteral("Понятно"));
    return context;
}

// Reads the id from the route's path. "42" gives 42, while a missing or non-numeric value such as
// "abc" gives 0, so 0 means that the route named no usable id.
std::int64_t idParameter(const RouterState& state) {
    bool isNumber = false;
    const qlonglong id = state.pathParameter(QStringLiteral("id")).toLongLong(&isNumber);
    return isNumber ? id : 0;
}

// Takes the item that a caller may have passed along with the route. The exact type is compared
// first because QVariant::value() on another type hands back a default-constructed CmsNews, which
// the page could not tell from a real item; nullopt makes the absence plain.
std::optional<CmsNews> newsExtra(const RouterState& state) {
    if (state.extra.metaType() == QMetaType::fromType<CmsNews>())
        return state.extra.value<CmsNews>();
    return std::nullopt;
}

// Serves both the item's page and its comments page, which are built from the same set of
// callbacks. The feed and open-item stores are required here; favourites may be null. Most
// callbacks search the registry when they run, so a collaborator registered later is still found.
NewsDetailServices detailServices(ServiceRegistry& registry) {
    NewsDetailServices s;
    s.cards = cardServices(registry);
    s.news = &registry.get<NewsState>();
    s.item = &registry.get<NewsItemState>();
    s.favorites = lookup<FavoriteNewsState>(registry);
    s.openComments = [&registry](std::int64_t id) {
        if (auto* router = registry.find<ZanthRouter>())
            nav::goToNewsItemComments(*router, int(id));
    };
    s.openTag = [&registry](const QString& tag) {
        if (auto* router = registry.find<ZanthRouter>())
            goToNewsByTagsPage(*router, tag);
    };
    s.openGallery = [&registry](const QStringList& urls, int index, const QString& title) {
        auto* router = registry.find<ZanthRouter>();
        if (!router)
            return;
        // The addresses, index and title are copied into the lambda: the arguments are references
        // that need not last until the gallery has opened.
        spawn(router, [&registry, urls, index, title]() -> QCoro::Task<void> {
            auto opening = goToCMSPhotoGalleryPage(registry, urls, index, title);
            co_await std::move(opening);
        }, "the news pictures");
    };
    s.openPdf = [&registry](const Attachment& file) {
        auto* router = registry.find<ZanthRouter>();
        if (!router)
            return;
        // The attachment is copied for the same reason as the gallery's list: the caller's
        // reference may be gone while the task is still waiting.
        spawn(router, [router, file]() -> QCoro::Task<void> {
            auto opening = nav::goToPdfViewPage(*router, file);
            co_await std::move(opening);
        }, "the news file");
    };
    // Unlike the router, the modals are looked up once, when the page is built. The three
    // callbacks below keep this pointer and fall silent when it is null.
    ZanthModals* modals = registry.find<ZanthModals>();
    s.snack = [modals](const QString& text) {
        if (modals)
            modals->showZanthSnackBar(text);
    };
    s.successSnack = [modals](const QString& text) {
        if (modals)
            modals->showZanthSuccessSnackBar(text);
    };
    // The list comes by value so that it can be moved into the popup's task, which then owns the
    // actions for as long as it is open.
    s.showActions = [modals](QList<ActionData> actions) {
        if (modals)
            spawn(modals, modals->showActionsPopup(std::move(actions)), "the news share");
    };
    // Opens the room selection with the item attached. It travels inside a QVariant, so whoever
    // reads it back must ask for exactly CmsNews.
    s.shareToChat = [&registry](const CmsNews& news) {
        auto* router = registry.find<ZanthRouter>();
        if (!router)
            return;
        messenger::mnav::RoomSelectItems items;
        items.news = QVariant::fromValue(news);
        items.title = QStringLiteral("Поделиться новостью");
        messenger::mnav::goToRoomSelectPage(*router, std::move(items));
    };
    s.shareSheet = registry.find<ShareSheet>();
    // Looks only in the image cache and returns what it holds for the key. Without a cache manager
    // the answer is nullopt, the same as having no picture at hand.
    s.cachedPicture = [&registry](const QString& key) -> std::optional<QByteArray> {
        auto* wrapper = registry.find<CacheManagerWrapper>();
        if (!wrapper)
            return std::nullopt;
        return wrapper->cacheManger().cached(key);
    };
    s.showError = failureDialogAction(modals, QStringLiteral("Хорошо"));
    // Handed over as a callback, not a pointer, so the repository is not built until the comments
    // store asks for it. Null means it is not registered.
    s.commentsRepository = [&registry] { return lookup<CmsCommentsRepository>(registry); };
    // Gives the signed-in user's upn and email, by which the comments page tells the reader's own
    // comments from the others'. No settings, no user or a record that fromJson rejects by
    // throwing all end as a pair of empty optionals, so a bad record does not stop the page from
    // drawing.
    s.viewer = [&registry]() -> std::pair<std::optional<QString>, std::optional<QString>> {
        const auto* settings = registry.find<Settings>();
        const auto record = settings ? settings->user() : std::nullopt;
        if (!record)
            return {};
        try {
            const ZanthUser user = ZanthUser::fromJson(*record);
            return {user.upn, user.email};
        } catch (const std::exception&) {
            return {};
        }
    };
    s.close = [&registry](QWidget* page) {
        // Only while the page is the one on show: a page left behind closes nothing else.
        auto* router = registry.find<ZanthRouter>();
        // The page pointer may be null and is tested before use. pop() is asked for only when the
        // router reports that there is something to go back from.
        if (router && page && page->isVisible() && router->canPop())
            router->pop();
    };
    s.openProfile = [&registry](const QString& upn) {
        if (auto* router = registry.find<ZanthRouter>())
            nav::goToUserDetailsPage(*router, upn);
    };
    return s;
}

// The important news of the home page.
class HomeNews final : public HomeNewsSource {
public:
    explicit HomeNews(ServiceRegistry& registry) : m_registry(registry) {}
    // Resolved at each call and not kept in a member, so creating this source during start-up does
    // not build the store; the first call from the home page does.
    NewsState& state() { return m_registry.get<NewsState>(); }

    QCoro::Task<void> initialize() override { return state().initialize(); }
    QCoro::Task<void> fetchRecentNews() override { return state().fetchRecentNews(); }
    QBindable<bool> bindableLoading() override { return state().bindableAnyLoading(); }
    QBindable<bool> bindableHasNetworkError() override { return state().bindableHasNetworkError(); }
    // The binding is installed on the first request and reused afterwards. Reading the store's
    // bindable inside it records the dependency, so the count follows the list: when three items
    // become four, m_count becomes 4 with no further call. The bindable points at a member, so
    // this object must outlive whoever observes it.
    QBindable<int> bindableImportantCount() override {
        if (!m_count.hasBinding())
            m_count.setBinding([news = &state()] { return int(news->bindableNewsForHomePage().value().size()); });
        return &m_count;
    }
    QWidget* makeCard(int index, QWidget* parent) override {
        // Takes the list as it is now, which may be shorter than when the count was read. An index
        // past its end gives null, so the caller must be ready for no card.
        const QList<CmsNews> shown = state().newsForHomePage();
        if (index < 0 || index >= shown.size())
            return nullptr;
        auto* card = new NewsItemForHomePage(cardServices(m_registry), shown[index], parent);
        // The id makes each name distinct: item 17 is found as NewsItemForHomePage-17.
        card->setObjectName(QStringLiteral("NewsItemForHomePage-%1").arg(shown[index].id));
        return card;
    }
    QWidget* makeSkeleton(QWidget* parent) override {
        return new NewsSkeleton(m_registry.get<KitContext>(), false, 0, parent);
    }

private:
    ServiceRegistry& m_registry;
    QProperty<int> m_count{0};
};

// The banner of the unread appeals.
class HomeAppeals final : public HomeAppealsSource {
public:
    explicit HomeAppeals(ServiceRegistry& registry) : m_registry(registry) {}
    // As with the home news, the store is looked up on each call, so this source can be created
    // before the store exists.
    AppealsState& state() { return m_registry.get<AppealsState>(); }

    QCoro::Task<void> loadAppeals(bool isInitialLoad) override { return state().loadAppeals(isInitialLoad); }
    QBindable<bool> bindableLoading() override { return state().bindableIsLoading(); }
    // The home page's preloader flag and the store's banner flag are one and the same property
    // under two names.
    QBindable<bool> bindableShowPreloader() override { return state().bindableShowCEOBanner(); }
    QBindable<QStringList> bindableAppealIds() override { return state().bindableAppealIds(); }

private:
    ServiceRegistry& m_registry;
};

// The favourites page's tab of news.
class FavoriteNewsTab final : public FavoritesTabSource {
public:
    explicit FavoriteNewsTab(ServiceRegistry& registry) : m_registry(registry) {}
    FavoriteNewsState& state() { return m_registry.get<FavoriteNewsState>(); }

    // Loads the first page and then keeps loading until nothing is left, so the task ends only
    // when the whole list is held or loading has stopped. If pages were 20 long, 45 favourites
    // would be held as 20, then 40, then 45, after which canLoadMore() turns false. A network
    // error ends the loop and keeps what was already loaded.
    QCoro::Task<void> initialize() override {
        FavoriteNewsState& favorites = state();
        auto loading = favorites.initialize();
        co_await std::move(loading);
        // The page has no paging of its own: the rest follows while the service reports more.
        while (favorites.canLoadMore() && !favorites.hasNetworkError()) {
            // Remembered so that a load which adds nothing can be noticed. Holding 40 before and
            // 40 after ends the loop; otherwise a service that keeps reporting more without
            // sending any would be asked for ever.
            const qsizetype held = favorites.news().size();
            auto more = favorites.loadFavorites();
            co_await std::move(more);
            if (favorites.news().size() <= held)
                break;
        }
    }
    QCoro::Task<void> refresh() override { return state().refresh(); }
    QBindable<bool> bindableLoading() override { return state().bindableIsLoading(); }
    // Counts the favourites held by NewsState, the very list that makeCard() indexes, so the count
    // and the cards agree. The binding is installed once, on first use.
    QBindable<int> bindableCount() override {
        if (!m_count.hasBinding())
            m_count.setBinding([news = &m_registry.get<NewsState>()] {
                return int(news->bindableFavoriteNews().value().size());
            });
        return &m_count;
    }
    QBindable<bool> bindableHasNetworkError() override { return state().bindableHasNetworkError(); }
    QString error() const override { return m_registry.get<FavoriteNewsState>().error(); }
    QString requestId() const override { return m_registry.get<FavoriteNewsState>().requestId(); }
    void clearError() override { state().clearError(); }
    // Builds one row for the tab. The range is checked against the current list, since an item may
    // have left the favourites after the count was read; null then means no row.
    QWidget* makeCard(int index, QWidget* parent) override {
        const QList<CmsNews> favourites = m_registry.get<NewsState>().favoriteNews();
        if (index < 0 || index >= favourites.size())
            return nullptr;
        NewsItem::Settings settings;
        settings.showImage = false;
        settings.showPin = false;
        settings.titleLines = 3;
        // The cards stand 24 in from the list's sides: a card as wide as the list had its frame
        // cut at the list's right edge.
        auto* row = new QWidget(parent);
        row->setObjectName(QStringLiteral("FavoritesPage__newsCard"));
        auto* layout = new QVBoxLayout(row);
        layout->setContentsMargins(24, 0, 24, 12);
        // The card is a child of the row, and the row a child of the given parent, so deleting the
        // row frees both.
        auto* card = new NewsItem(cardServices(m_registry), settings, row);
        card->setNews(favourites[index]);
        layout->addWidget(card);
        return row;
    }

private:
    ServiceRegistry& m_registry;
    QProperty<int> m_count{0};
};

} // namespace

// Each entry pairs a name with a function that registers one lazy singleton. Running it builds
// nothing, so the order of the entries does not bind the factories: NewsState may name
// NewsItemState, which is registered after it.
std::vector<RegistryRow> NewsModule::rows(const ModuleContext&) const {
    return {
        {"CmsNewsRepository",
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<CmsNewsRepository>([&registry] {
                 // The network client, the error texts and the user actions are plain
                 // requirements, taken by get(), and must be registered by the time the repository
                 // is first used.
                 return std::make_shared<CmsNewsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                            registry.get<UserActionsRepository>());
             });
         }},
        {"NewsState",
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<NewsState>([&registry] {
                 // The collaborators are lookups and not pointers because NewsState and
                 // NewsItemState need each other. Resolving them here would make each factory call
                 // the other before either store existed.
                 NewsState::Collaborators c;
                 c.repository = [&registry] { return lookup<CmsNewsRepository>(registry); };
                 c.item = [&registry] { return lookup<NewsItemState>(registry); };
                 auto* settings = registry.find<Settings>();
                 // Decided once, when the store is built. Without settings the flag is false,
                 // which selects the first flavour.
                 c.vesk = settings && settings->app() == App::vesk;
                 return std::make_shared<NewsState>(std::move(c));
             });
         }},
        {"NewsItemState",
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<NewsItemState>([&registry] {
                 // The open item's store reaches the feed, the appeals and the favourites through
                 // lookups, so any of them may be unregistered and is then seen as null.
                 NewsItemState::Collaborators c;
                 c.repository = [&registry] { return lookup<CmsNewsRepository>(registry); };
                 c.news = [&registry] { return lookup<NewsState>(registry); };
                 c.appeals = [&registry] { return lookup<AppealsState>(registry); };
                 c.favorites = [&registry] { return lookup<FavoriteNewsState>(registry); };
                 return std::make_shared<NewsItemState>(std::move(c));
             });
         }},
        {"AppealsState",
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<AppealsState>([&registry] {
                 return std::make_shared<AppealsState>([&registry] { return lookup<CmsNewsRepository>(registry); });
             });
         }},
        {"FavoriteNewsState",
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<FavoriteNewsState>([&registry] {
                 FavoriteNewsState::Collaborators c;
                 c.favorites = [&registry] { return lookup<CmsFavoritesRepository>(registry); };
                 c.repository = [&registry] { return lookup<CmsNewsRepository>(registry); };
                 c.news = [&registry] { return lookup<NewsState>(registry); };
                 return std::make_shared<FavoriteNewsState>(std::move(c));
             });
         }},
        {"CmsCommentsRepository",
         [](ServiceRegistry& registry) {
             registry.registerLazySingleton<CmsCommentsRepository>([&registry] {
                 return std::make_shared<CmsCommentsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>());
             });
         }},
    };
}

// Runs after registration and stores one builder per route. A builder makes a new page, with
// freshly assembled services, each time its route is shown; the widget is returned without a
// parent, so the router's side must take it over.
void NewsModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    // This desktop's share sheet, unless the host brought one of its own.
    if (!registry.isRegistered<ShareSheet>()) {
        registry.registerLazySingleton<ShareSheet>([&registry] {
            // The sheet reports through this callback. The modals are looked up when there is
            // something to say, so they may be registered after the sheet.
            return std::make_shared<ClipboardShareSheet>([&registry](const QString& text) {
                if (auto* modals = registry.find<ZanthModals>())
                    modals->showZanthSnackBar(text);
            });
        });
    }
    routes.setBuilder(QStringLiteral("news"), [&registry](const RouterState&) -> QWidget* {
        return new NewsPage(pagesContext(registry));
    });
    // Both the id from the path and the item passed along are handed on: an opening from a card
    // can bring the item, while a direct link has just the id.
    routes.setBuilder(QStringLiteral("news_item_detail"), [&registry](const RouterState& state) -> QWidget* {
        return new NewsItemDetail(detailServices(registry), idParameter(state), newsExtra(state));
    });
    routes.setBuilder(QStringLiteral("news_by_tag_page"), [&registry](const RouterState& state) -> QWidget* {
        return new NewsByTagPage(cardServices(registry), [&registry] { return lookup<CmsNewsRepository>(registry); },
                                 state.pathParameter(QStringLiteral("tag")));
    });
    routes.setBuilder(QStringLiteral("news_item_comments"), [&registry](const RouterState& state) -> QWidget* {
        return new NewsItemCommentsPage(detailServices(registry), idParameter(state), newsExtra(state));
    });
}

// Wraps the step already stored: the earlier function is copied into the new lambda before being
// replaced, and runs after this module's own work. The chain therefore grows with each module that
// does the same, and dropping the copy would cut off the earlier modules' steps. The disposals are
// started with spawn and not awaited, so the earlier step may run before they have finished.
void NewsModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    // The next user must meet none of this one's lists, marks or open item.
    steps.disposeInitializedStates = [previous = steps.disposeInitializedStates, &registry] {
        // isReady() is asked before get() because get() on a lazy singleton would build a store
        // that was never used, just to dispose of it. The two checks that follow do the same.
        if (registry.isReady<NewsState>()) {
            NewsState& news = registry.get<NewsState>();
            spawn(&news, news.dispose(), "NewsState::dispose");
        }
        if (registry.isReady<AppealsState>()) {
            AppealsState& appeals = registry.get<AppealsState>();
            spawn(&appeals, appeals.dispose(), "AppealsState::dispose");
        }
        if (registry.isReady<FavoriteNewsState>()) {
            FavoriteNewsState& favorites = registry.get<FavoriteNewsState>();
            spawn(&favorites, favorites.dispose(), "FavoriteNewsState::dispose");
        }
        // The open item's store is cleared by a plain call, so it is already empty when the
        // earlier step runs.
        if (registry.isReady<NewsItemState>())
            registry.get<NewsItemState>().reset();
        if (previous)
            previous();
    };
}

// The sources receive the registry alone and build no store here, which keeps this step cheap at
// start-up. Each is shared, and lives as long as its last holder.
void NewsModule::addSources(FeatureSources& sources, ServiceRegistry& registry) const {
    sources.news = std::make_shared<HomeNews>(registry);
    sources.appeals = std::make_shared<HomeAppeals>(registry);
    sources.favoriteNews = std::make_shared<FavoriteNewsTab>(registry);
}

// Turns a tapped notification of type news into a page. The router is taken by get() when the tap
// arrives, not when the handler is added.
void NewsModule::addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const {
    taps.add(AppEntryType::news, [&registry](const NotificationPayload& tap) {
        ZanthRouter& router = registry.get<ZanthRouter>();
        bool isNumber = false;
        // isNumber stays false when there is no entry id, and toInt() leaves it false for text
        // such as "abc"; both open the whole feed. An id of "42" opens item 42.
        const int id = tap.entryId ? tap.entryId->toInt(&isNumber) : 0;
        if (isNumber)
            nav::goToNewsItemDetailById(router, id, true);
        else
            nav::goToAllNewsPage(router, true);
    });
}

} // namespace zanth::news
