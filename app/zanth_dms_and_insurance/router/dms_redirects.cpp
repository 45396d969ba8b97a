/*
 * Opens the insurance pages by route name: the public functions choose the route and its path
 * values, and the shared push hands the navigation's task to spawn, so callers return without
 * waiting for it.
 */
#include "dms_redirects.h"

#include "zanth_common/router/routes.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth::dms::nav {

namespace {

void push(ZanthRouter& router, const QString& name, const QMap<QString, QString>& path = {}) {
    auto pushing = router.pushNamed(name, path);
    // The lambda is mutable because it moves the captured task out to await it.
    spawn(&router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
          "the insurance pages");
}

} // namespace

void goToDmsAndInsuranceDetail(ZanthRouter& router, DmsAndInsuranceType type) {
    push(router, Routes::dms.dmsAndInsuranceDetailPage, {{QStringLiteral("type"), dmsAndInsuranceRouteValue(type)}});
}

void goToDmsCalcCostPage(ZanthRouter& router) {
    push(router, Routes::dms.dmsCalcCost);
}

} // namespace zanth::dms::nav
