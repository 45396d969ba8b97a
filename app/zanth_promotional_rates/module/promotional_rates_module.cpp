/*
 * Connects the offers' repository, state and pages to the program: it supplies the registration
 * functions for the first two and the builders for three routes. Each builder makes a new context
 * for its page, whose callbacks turn the page's events into navigation, so the pages need not know
 * the router. The lambdas hold the registry by reference and the router by plain pointer, so both
 * must outlive the routes and the pages made from them.
 */
#include "zanth_promotional_rates/promotional_rates_module.h"

#include "zanth_common/router/route_table.h"
#include "zanth_common/router/routeless_page.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/ui/kit/bottom_action_wrapper.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/module/viewer_navigation.h"
#include "zanth_promotional_rates/pages/promotional_rates_detail_page.h"
#include "zanth_promotional_rates/pages/promotional_rates_item_page.h"
#include "zanth_promotional_rates/pages/promotional_rate_list_page.h"
#include "zanth_promotional_rates/pages/promotional_rates_page.h"
#include "zanth_promotional_rates/router/promotional_rates_navigation.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_promotional_rates/repository/cms_promotional_rates_repository.h"
#include "zanth_promotional_rates/stores/promotional_rates_state.h"

#include <QPointer>

namespace zanth::promotional_rates {

namespace {

// Returns a function that asks the registry anew on each call. The state can thus be created
// before the repository is registered, and gets null for as long as it is not.
PromotionalRatesRepositoryLookup repositoryLookup(ServiceRegistry& registry) {
    return [&registry]() -> CmsPromotionalRatesRepository* {
        return registry.isRegistered<CmsPromotionalRatesRepository>()
                   ? &registry.get<CmsPromotionalRatesRepository>()
                   : nullptr;
    };
}

void registerRepository(ServiceRegistry& registry) {
    // The three services are looked up when the factory runs, not when it is registered, so they
    // may be registered after this call.
    registry.registerLazySingleton<CmsPromotionalRatesRepository>([&registry] {
        return std::make_shared<CmsPromotionalRatesRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                               registry.get<UserActionsRepository>());
    });
}

void registerState(ServiceRegistry& registry) {
    registry.registerLazySingleton<PromotionalRatesState>(
        [&registry] { return std::make_shared<PromotionalRatesState>(repositoryLookup(registry)); });
}

// The kit, the state and the router are fetched here at once, so they must be available by the
// time a page is built, while the gallery callback looks up its router only when used.
PromotionalRatesPagesContext pagesContext(ServiceRegistry& registry) {
    PromotionalRatesPagesContext c;
    c.kit = &registry.get<KitContext>();
    c.offers = &registry.get<PromotionalRatesState>();
    // Without content services storageBase keeps its default.
    if (const ZanthContentServices* content = ZanthContentServices::of(*c.kit))
        c.storageBase = content->storage();
    c.bottomPadding = BottomActionWrapper::calculateBottomPadding(0);
    ZanthRouter* router = &registry.get<ZanthRouter>();
    c.openOffer = [router](const CmsPromotionalRates& offer) { nav::goToPromotionalRatesDetailPage(*router, offer); };
    c.openItem = [router](std::int64_t id, const CmsPromotionalRatesItem& item) {
        nav::goToPromotionalRatesItemPage(*router, id, item);
    };
    // The page passed in is ignored; the router's own pop decides what closes.
    c.close = [router](QWidget*) { router->pop(); };
    c.openGallery = [&registry](const QStringList& urls, int index) {
        // The addresses are captured by copy, because the reference given to this callback may end
        // before the suspended task does.
        spawn(&registry.get<ZanthRouter>(), [&registry, urls, index]() -> QCoro::Task<void> {
            auto opening = goToCMSPhotoGalleryPage(registry, urls, index);
            co_await std::move(opening);
        }, "the offer's pictures");
    };
    // The category's page stands over the shell: an offer opened from it is shown after it closes,
    // or it would open beneath it.
    c.showPage = [&registry, router, kit = c.kit](QWidget* page) {
        // The guarded pointer turns null when the page is deleted, so a handler called after that
        // skips the pop and does not touch a dead widget. Opening the offer does not depend on it.
        auto shown = std::make_shared<QPointer<QWidget>>(page);
        // Only the category's list takes handlers; a page of another type is shown as it is. They
        // are set before the task that shows the page is started.
        if (auto* list = qobject_cast<PromotionalRateListPage*>(page))
            list->setHandlers(
                [kit, shown, router](const CmsPromotionalRates& offer) {
                    if (*shown)
                        modalPop(*kit, *shown);
                    nav::goToPromotionalRatesDetailPage(*router, offer);
                },
                [kit, shown] {
                    if (*shown)
                        modalPop(*kit, *shown);
                });
        // The call returns without waiting for the page to close, since the waiting is done inside
        // the task.
        spawn(router, [&registry, page]() -> QCoro::Task<void> {
            auto showing = showRoutelessPage(registry.find<ZanthModals>(), registry.get<KitContext>(), page);
            co_await std::move(showing);
        }, "the offers of a category");
    };
    return c;
}

} // namespace

// Pairs each name with the function that registers it; nothing is created here.
std::vector<RegistryRow> PromotionalRatesModule::rows(const ModuleContext&) const {
    return {
        {"CmsPromotionalRatesRepository", registerRepository},
        {"PromotionalRatesState", registerState},
    };
}

// Only stores the builders; a page and its context are made when a builder is called. The pages
// are created without a parent, so the caller of the builder has to take them over.
void PromotionalRatesModule::installRoutes(RouteTable& routes, ServiceRegistry& registry) const {
    routes.setBuilder(QStringLiteral("promotional_rates"), [&registry](const RouterState&) -> QWidget* {
        return new PromotionalRatesPage(pagesContext(registry));
    });
    routes.setBuilder(QStringLiteral("promotional_rates_detail_page"), [&registry](const RouterState& route) -> QWidget* {
        // Not a decimal number: 0, which no offer has.
        bool ok = false;
        // toLongLong also fails on a number beyond 64 bits, so ok is tested and not the value:
        // "42" gives 42, "42a" gives 0.
        const qint64 id = route.pathParameter(QStringLiteral("promotionalRateId")).toLongLong(&ok);
        return new PromotionalRatesDetailPage(pagesContext(registry), ok ? id : 0);
    });
    routes.setBuilder(QStringLiteral("promotional_rates_item_page"), [&registry](const RouterState& route) -> QWidget* {
        std::optional<CmsPromotionalRatesItem> item;
        // The rate line travels as the route's extra value, not in its path. The type is compared
        // first because value() on a foreign type would return a default-made item, which the page
        // could not tell from a real one; this way it receives an empty optional.
        if (route.extra.metaType() == QMetaType::fromType<CmsPromotionalRatesItem>())
            item = route.extra.value<CmsPromotionalRatesItem>();
        return new PromotionalRatesItemPage(pagesContext(registry), std::move(item));
    });
}

} // namespace zanth::promotional_rates
