/*
 * Turns a pass-blocking reason into a push of a named route; the push runs as a spawned coroutine,
 * so callers neither wait for the page nor learn its result.
 */
#include "pass_block_navigation.h"

#include "zanth_claims/forms/stores/pass_block/pass_block_state.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth::claims {

namespace {

void pushPassBlockRoute(ZanthRouter& router, const QString& name, const QMap<QString, QString>& path, const QVariant& extra = {}) {
    // Name, path and extra are captured by copy because the push can outlast the arguments it was
    // called with.
    spawn(&router, [&router, name, path, extra]() -> QCoro::Task<void> {
        auto pushing = router.pushNamed(name, path, {}, extra);
        co_await std::move(pushing);
    }, "a pass-blocking route");
}

} // namespace

void goToPassBlockSending(ZanthRouter& router, PassBlockingType type) {
    pushPassBlockRoute(router, QStringLiteral("pass_block_sending"), {{QStringLiteral("type"), passBlockingRouteType(type)}});
}

void goToPinCheck(ZanthRouter& router, PassBlockingType type, const QVariant& callback) {
    pushPassBlockRoute(router, QStringLiteral("check_pin"), {{QStringLiteral("type"), passBlockingRouteType(type)}}, callback);
}

} // namespace zanth::claims
