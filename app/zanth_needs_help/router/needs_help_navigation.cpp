/*
 * Opens the pages about good deeds and help requests by pushing named routes on the router. The
 * goTo functions choose the route name and go through startPush, which returns without waiting for
 * the push to end.
 */
#include "needs_help_navigation.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth::nav {

namespace {

void startPush(ZanthRouter& router, const QString& name, const QVariant& extra = {}) {
    // Name and extra are references, so they are used here, while the caller's values still exist;
    // the spawned lambda carries the task alone.
    auto pushing = router.pushNamed(name, {}, {}, extra);
    spawn(
        &router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "a good deeds page's push");
}

} // namespace

void goToForHomiesGoodDeedsPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("for_homies_good_deeds_page"));
}

void goToForHomiesVolunteerPage(ZanthRouter& router) {
    startPush(router, QStringLiteral("for_homies_volunteer_page"));
}

void goToNeedsHelpAchievePage(ZanthRouter& router) { startPush(router, QStringLiteral("good_deeds_achieve_page")); }

void goToNeedsHelpDetailPage(ZanthRouter& router, const needs_help::CmsNeedsHelpInfo& item) {
    startPush(router, QStringLiteral("needs_help_detail_page"), QVariant::fromValue(item));
}

} // namespace zanth::nav
