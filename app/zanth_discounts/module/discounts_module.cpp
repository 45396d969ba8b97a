#include "zanth_discounts/discounts_module.h"

#include "zanth_discounts/pages/discounts_pages.h"
#include "zanth_discounts/repository/cms_discounts_repository.h"
#include "zanth_discounts/router/discounts_routes.h"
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
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth::discounts {

namespace {

template <typename T> T* lookup(ServiceRegistry& registry) {
    return registry.isRegistered<T>() ? &registry.get<T>() : nullptr;
}

void registerRepository(ServiceRegistry& registry) {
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
        c.repository = [&registry] { return lookup<CmsFavoritesRepository>(registry); };
        c.discounts = [&registry] { return lookup<DiscountsState>(registry); };
        return std::make_shared<FavoriteDiscountsState>(std::move(c));
    });
}

void openDiscount(ServiceRegistry& registry, std::int64_t id) {
    ZanthRouter* router = registry.find<ZanthRouter>();
    if (!router)
        return;
    spawn(
        router,
        [](ZanthRouter* r, int i) -> QCoro::Task<void> {
            auto pushing = nav::goToDiscountDetailPage(*r, i);
            co_await std::move(pushing);
        }(router, int(id)),
        "the discount's page");
}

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

} // namespace

std::vector<RegistryRow> DiscountsModule::rows(const ModuleContext&) const {
    return {{"CmsDiscountsRepository", registerRepository},
            {"DiscountsState", registerDiscounts},
            {"FavoriteDiscountsState", registerFavorites}};
}

void DiscountsModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    routes.setBuilder(Routes::discounts.discountsPage, [&registry](const RouterState&) -> QWidget* {
        return new DiscountsPage(pagesContext(registry));
    });
    routes.setBuilder(Routes::discounts.discountsByCategoryPage, [&registry](const RouterState& state) -> QWidget* {
        return new DiscountsByCategoryPage(pagesContext(registry), state.pathParameter(QStringLiteral("category")));
    });
    routes.setBuilder(Routes::discounts.discountsByTagPage, [&registry](const RouterState& state) -> QWidget* {
        return new DicsountsByTagPage(pagesContext(registry), state.pathParameter(QStringLiteral("tag")));
    });
}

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

void DiscountsModule::addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const {
    steps.otherStates[QStringLiteral("DiscountsState")] = [&registry] {
        return registry.get<DiscountsState>().initialize();
    };
}

} // namespace zanth::discounts
