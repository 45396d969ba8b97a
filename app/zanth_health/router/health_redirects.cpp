/*
 * Pushes the office's named route and leaves the resulting task to run under the router, so the
 * caller does not wait.
 */
#include "health_redirects.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"

#include <QVariant>

namespace zanth::health::nav {

void goToForHomiesHealthPage(ZanthRouter& router, const CmsHealth& item) {
    auto pushing = router.pushNamed(QStringLiteral("homies_health_page"), {{QStringLiteral("id"), QString::number(item.id)}},
                                    {}, QVariant::fromValue(item));
    // A QCoro task cannot be copied, so it is moved into the lambda; mutable allows moving it out
    // again.
    spawn(&router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
          "an office of health");
}

} // namespace zanth::health::nav
