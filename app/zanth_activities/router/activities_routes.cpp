/*
 * Opens the tag page by pushing a named route with the tag as its argument; spawn runs the push
 * under the router, so the caller does not wait.
 */
#include "activities_routes.h"

#include "zanth_common/router/routes.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth::activities {

void goToActivityByTagsPage(ZanthRouter& router, const QString& tag) {
    auto pushing = router.pushNamed(Routes::activities.activityByTagPage, {{QStringLiteral("tag"), tag}});
    spawn(
        &router,
        [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "ActivityByTagPage");
}

} // namespace zanth::activities
