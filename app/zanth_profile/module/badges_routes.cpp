/*
 * Supplies the badge and insurance parts of a user card and builds the award history page.
 * badgesViewContext gathers the kit, the file storage and the two open actions, and serves both
 * the card and the history route. addBadgesAndInsurance puts that context into a card's context,
 * then adds what FeatureSources offers; without FeatureSources the card keeps its badges but gets
 * no counter and no insurance.
 */
#include "badges_routes.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_content_services.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_profile/user_details/pages/badges_history_page.h"
#include "zanth_profile/user_details/ui/badge_alert_dialog.h"

#include <QPointer>

namespace zanth::profile {

namespace {

BadgesViewContext badgesViewContext(ServiceRegistry& registry) {
    BadgesViewContext context;
    context.kit = &registry.get<KitContext>();
    if (const ZanthContentServices* content = ZanthContentServices::of(*context.kit))
        context.storageBase = content->storage();
    // QPointer becomes null when the modals object is destroyed, so a tap that comes later does
    // nothing.
    QPointer<ZanthModals> modals(registry.find<ZanthModals>());
    // The dialog's own pictures and taps come from a context without this routine in it.
    BadgesViewContext plain = context;
    context.openBadge = [modals, plain](ZanthBadge badge) {
        if (!modals)
            return;
        auto* dialog = new BadgeAlertDialog(plain, badge);
        spawn(modals, [modals, dialog]() -> QCoro::Task<void> {
            auto showing = modals->showDialog(dialog);
            co_await std::move(showing);
        }, "the badge's dialog");
    };
    ZanthRouter* router = &registry.get<ZanthRouter>();
    // The badges travel to the page as a QVariant and come back through badgesOf(state.extra) in
    // the route's builder, so the type wrapped here and the type read there must stay the same.
    context.openHistory = [router](QList<ZanthBadge> badges) {
        auto pushing = nav::goToBadgesHistoryPage(*router, QVariant::fromValue(badges));
        spawn(router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> {
            co_await std::move(pushing);
        }, "the award history");
    };
    return context;
}

FeatureSources* givenSources(ServiceRegistry& registry) {
    return registry.find<FeatureSources>();
}

} // namespace

void addBadgesAndInsurance(UserDetailsPagesContext& context, ServiceRegistry& registry) {
    context.badges = badgesViewContext(registry);
    FeatureSources* given = givenSources(registry);
    if (!given)
        return;
    // The callback holds its own shared_ptr, so the counter lives as long as the callback does,
    // whatever becomes of FeatureSources.
    if (std::shared_ptr<ProfileBadgesCounter> counter = given->motivationBadges)
        context.writeTotalBadges = [counter](int count) { counter->setTotalBadges(count); };
    // Insurance needs both a source and an app other than vesk; otherwise both insurance callbacks
    // stay unset. Each lambda shares ownership of the source, which keeps the raw pointer returned
    // by the first one valid while that lambda exists.
    if (std::shared_ptr<ProfileInsuranceSource> insurance = given->insurance;
        insurance && registry.get<Settings>().app() != App::vesk) {
        context.insurance = [insurance] { return insurance.get(); };
        context.state.loadInsurance = [insurance, owner = &registry.get<ZanthRouter>()] {
            spawn(owner, insurance->loadDms(true), "the insurance policy");
        };
    }
}

void installBadgesRoutes(RouteTable& routes, ServiceRegistry& registry) {
    routes.setBuilder(QStringLiteral("badges_history"), [&registry](const RouterState& state) -> QWidget* {
        ZanthRouter* router = &registry.get<ZanthRouter>();
        return new BadgesHistoryPage(badgesViewContext(registry), BadgesHistoryPage::badgesOf(state.extra),
                                     [router] { router->pop(); });
    });
}

} // namespace zanth::profile
