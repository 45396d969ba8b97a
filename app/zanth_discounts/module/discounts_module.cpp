/*
 * Connects the discounts to the rest of the program: registry rows, page builders, logout and
 * start-up steps, and the tab of the favourites page. The stores and pages are handed lookup
 * callbacks, so most collaborators are resolved when used and registration order matters little.
 * DiscountsState is the shared centre: the pages, the favourites store and the tab all read it.
 * The callbacks hold the registry by reference or pointer, so it must outlive the pages and stores
 * made here.
 */
#include "zanth_discounts/discounts_module.h"

#include "zanth_discounts/pages/discount_detail_page.h"
#include "zanth_discounts/pages/discounts_pages.h"
#include "zanth_discounts/repository/cms_discounts_repository.h"
#include "zanth_discounts/router/discounts_routes.h"
#include "zanth_discounts/ui/discount_row.h"
#include "zanth_discounts/stores/discounts_state.h"
#include "zanth_discounts/stores/favorite_discounts_state.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/routes.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/stores/home/paged_favorites_tab.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_messenger/router/redirects.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth::discounts {

namespace {

// A type without a registration gives null instead of reaching get(). For a lazily registered
// type, this call may be the one that creates the object.
template <typename T> T* lookup(ServiceRegistry& registry) {
    return registry.isRegistered<T>() ? &registry.get<T>() : nullptr;
}

void registerRepository(ServiceRegistry& registry) {
    // The factory runs at the first request, so the three services it takes must be registered by
    // then, not yet when this row is.
    registry.registerLazySingleton<CmsDiscountsRepository>([&registry] {
        return std::make_shared<CmsDiscountsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                        registry.get<UserActionsRepository>());
    });
}

void registerDiscounts(ServiceRegistry& registry) {
    registry.registerLazySingleton<DiscountsState>([&registry] {
        return std::make_shared<DiscountsState>([&registry] { return lookup<CmsDiscountsRepository>(registry); });
    });
}

void registerFavorites(ServiceRegistry& registry) {
    registry.registerLazySingleton<FavoriteDiscountsState>([&registry] {
        FavoriteDiscountsState::Collaborators c;
        // Favourites are loaded through CmsFavoritesRepository, not through the
        // CmsDiscountsRepository that serves DiscountsState.
        c.repository = [&registry] { return lookup<CmsFavoritesRepository>(registry); };
        c.discounts = [&registry] { return lookup<DiscountsState>(registry); };
        return std::make_shared<FavoriteDiscountsState>(std::move(c));
    });
}

// Shared by the list pages and the favourites tab. Without a router the tap does nothing.
void openDiscount(ServiceRegistry& registry, std::int64_t id) {
    ZanthRouter* router = registry.find<ZanthRouter>();
    if (!router)
        return;
    // The router and the id are passed as parameters, not captured. A coroutine copies its
    // parameters into its frame, while captures would stay in the temporary lambda, which is gone
    // before the navigation ends.
    spawn(
        router,
        [](ZanthRouter* r, int i) -> QCoro::Task<void> {
            auto pushing = nav::goToDiscountDetailPage(*r, i);
            co_await std::move(pushing);
        }(router, int(id)),
        "the discount's page");
}

// The kit and DiscountsState are resolved right here, so building a list page creates the store if
// it does not exist yet. The repository and the router are looked up on use.
DiscountsPagesContext pagesContext(ServiceRegistry& registry) {
    DiscountsPagesContext context;
    context.kit = &registry.get<KitContext>();
    context.discounts = &registry.get<DiscountsState>();
    context.repository = [&registry] { return lookup<CmsDiscountsRepository>(registry); };
    context.openCategory = [&registry](const QString& category) {
        if (auto* router = registry.find<ZanthRouter>())
            goToDiscountsListPage(*router, category);
    };
    context.openDiscount = [&registry](std::int64_t id) { openDiscount(registry, id); };
    return context;
}

DiscountDetailPage::Context detailContext(ServiceRegistry& registry) {
    DiscountDetailPage::Context context;
    context.kit = &registry.get<KitContext>();
    context.stores.repository = [&registry] { return lookup<CmsDiscountsRepository>(registry); };
    // Unlike in the list pages' context, the store comes through a lookup and may be null.
    context.stores.discounts = [&registry] { return lookup<DiscountsState>(registry); };
    context.openTag = [&registry](const QString& tag) {
        ZanthRouter* router = registry.find<ZanthRouter>();
        if (!router)
            return;
        // The tag goes in by value, so the coroutine has its own copy after the tap's reference
        // has ended.
        spawn(
            router,
            [](ZanthRouter* r, QString t) -> QCoro::Task<void> {
                auto pushing = nav::goToDiscountsByTagPage(*r, t);
                co_await std::move(pushing);
            }(router, tag),
            "the tag's discounts");
    };
    context.share = [&registry](const CmsDiscount& discount) {
        ZanthRouter* router = registry.find<ZanthRouter>();
        if (!router)
            return;
        // The whole discount travels as a QVariant, which lets the messenger's room selection
        // carry it on to the chosen room.
        messenger::mnav::RoomSelectItems items;
        items.discount = QVariant::fromValue(discount);
        items.title = QStringLiteral("Поделиться акцией");
        messenger::mnav::goToRoomSelectPage(*router, std::move(items));
    };
    context.openPictures = [&registry](const QStringList& urls, int index) {
        // No owner object is passed here, where the other tasks give the router. The addresses and
        // the index are copied into the coroutine's frame and so outlast the tap.
        spawn(
            nullptr,
            [](ServiceRegistry* r, QStringList u, int i) -> QCoro::Task<void> {
                auto opening = goToCMSPhotoGalleryPage(*r, u, i);
                co_await std::move(opening);
            }(&registry, urls, index),
            "the discount's pictures");
    };
    return context;
}

// The favourites page's tab of discounts.
class FavoriteDiscountsTab final : public PagedFavoritesTab<FavoriteDiscountsState> {
public:
    // The base class gets a function instead of the store itself, so the tab can be made without
    // naming an existing store.
    explicit FavoriteDiscountsTab(ServiceRegistry& registry)
        : PagedFavoritesTab([&registry]() -> FavoriteDiscountsState& { return registry.get<FavoriteDiscountsState>(); }),
          m_registry(registry) {}

    // The binding is set at the first request and kept. Reading the bindable inside it makes the
    // count follow the favourites by itself; it holds a plain pointer, so the store must live as
    // long as the tab. The number comes from DiscountsState, although the base class works with
    // FavoriteDiscountsState.
    QBindable<int> bindableCount() override {
        if (!m_count.hasBinding())
            m_count.setBinding([discounts = &m_registry.get<DiscountsState>()] {
                return int(discounts->bindableFavoriteDiscount().value().size());
            });
        return &m_count;
    }
    QWidget* makeCard(int index, QWidget* parent) override {
        const QList<CmsDiscount> favourites = m_registry.get<DiscountsState>().favoriteDiscount();
        // The list may have shrunk since the index was handed out: with 3 favourites, index 3
        // gives no card.
        if (index < 0 || index >= favourites.size())
            return nullptr;
        // The tap captures the registry and a copied id, not the tab, so a card's tap does not
        // rely on the tab or on the list it was made from.
        ServiceRegistry* registry = &m_registry;
        return discountRow(
            m_registry.get<KitContext>(), favourites[index],
            [registry, id = favourites[index].id] { openDiscount(*registry, id); }, parent);
    }

private:
    ServiceRegistry& m_registry;
    QProperty<int> m_count{0};
};

} // namespace

std::vector<RegistryRow> DiscountsModule::rows(const ModuleContext&) const {
    return {{"CmsDiscountsRepository", registerRepository},
            {"DiscountsState", registerDiscounts},
            {"FavoriteDiscountsState", registerFavorites}};
}

// Each builder runs when its route is opened and makes a new context, so a page keeps no callbacks
// from an earlier visit.
void DiscountsModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    routes.setBuilder(Routes::discounts.discountsPage, [&registry](const RouterState&) -> QWidget* {
        return new DiscountsPage(pagesContext(registry));
    });
    routes.setBuilder(Routes::discounts.discountsByCategoryPage, [&registry](const RouterState& state) -> QWidget* {
        return new DiscountsByCategoryPage(pagesContext(registry), state.pathParameter(QStringLiteral("category")));
    });
    routes.setBuilder(Routes::discounts.discountDetailPage, [&registry](const RouterState& state) -> QWidget* {
        return new DiscountDetailPage(detailContext(registry),
                                      discountIdParameter(state.pathParameter(QStringLiteral("id"))));
    });
    routes.setBuilder(Routes::discounts.discountsByTagPage, [&registry](const RouterState& state) -> QWidget* {
        return new DicsountsByTagPage(pagesContext(registry), state.pathParameter(QStringLiteral("tag")));
    });
}

// The isReady checks keep a logout from creating a store only to dispose of it. The favourites
// store is added ahead of DiscountsState, which it reaches through its collaborators. Disposing is
// synchronous; co_return is what makes each lambda a coroutine that fits the Task type.
void DiscountsModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    steps.disposeStoreEnds.emplace_back(QStringLiteral("FavoriteDiscountsState"),
                                        [&registry]() -> QCoro::Task<void> {
                                            if (registry.isReady<FavoriteDiscountsState>())
                                                registry.get<FavoriteDiscountsState>().dispose();
                                            co_return;
                                        });
    steps.disposeStoreEnds.emplace_back(QStringLiteral("DiscountsState"), [&registry]() -> QCoro::Task<void> {
        if (registry.isReady<DiscountsState>())
            registry.get<DiscountsState>().dispose();
        co_return;
    });
}

void DiscountsModule::addSources(FeatureSources& sources, ServiceRegistry& registry) const {
    sources.favoriteDiscounts = std::make_shared<FavoriteDiscountsTab>(registry);
}

void DiscountsModule::addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const {
    // get() creates the store here if nobody has asked for it before, and the task of its
    // initialize() goes back to the start-up sequence. Assigning by key replaces an entry of the
    // same name.
    steps.otherStates[QStringLiteral("DiscountsState")] = [&registry] {
        return registry.get<DiscountsState>().initialize();
    };
}

} // namespace zanth::discounts
