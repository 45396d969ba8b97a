/*
 * Turns requests to open the board's pages into router calls. The ad and edit pages return a task
 * the caller can await, while the info, own-ads and creation pages start the push through spawn()
 * and return at once.
 */
#include "billboards_redirects.h"

#include "zanth_billboards/router/billboard_edit_route.h"
#include "zanth_common/router/routes.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth::billboards {

QCoro::Task<void> goToBillboardPage(ZanthRouter& router, std::int64_t id, BillboardPtr billboard, bool isReplacement) {
    const QMap<QString, QString> params{{QStringLiteral("billboardId"), QString::number(id)}};
    const QString location = router.namedLocation(Routes::billboards.billboardPage, params);
    if (isReplacement) {
        auto replacing = router.pushReplacement(location);
        co_await std::move(replacing);
        co_return;
    }
    // Without an ad the extra is an invalid variant, not a variant holding a null pointer.
    auto pushing = router.push(location, billboard ? QVariant::fromValue(billboard) : QVariant());
    co_await std::move(pushing);
}

namespace {
// The coroutine reads its captures from the lambda object, which must therefore outlive the push;
// spawn() is given the lambda itself, not a started task.
void pushNamed(ZanthRouter& router, QLatin1String name, const char* what) {
    ZanthRouter* at = &router;
    spawn(at, [at, name]() -> QCoro::Task<void> {
        auto pushing = at->pushNamed(name);
        co_await std::move(pushing);
    }, what);
}
} // namespace

void goToBillboardsInfoPage(ZanthRouter& router) { pushNamed(router, Routes::billboards.billboardsInfoPage, "the board's rules"); }
void goToBillboardsMyPage(ZanthRouter& router) { pushNamed(router, Routes::billboards.billboardsMyPage, "the own ads"); }
void goToBillboardCreationPage(ZanthRouter& router) {
    pushNamed(router, Routes::billboards.billboardCreatePage, "the ad's creation");
}

QCoro::Task<void> goToBillboardEditingPage(ZanthRouter& router, BillboardPtr billboard,
                                           std::function<QCoro::Task<void>()> saved) {
    auto pushing = router.pushNamed(Routes::billboards.billboardEditPage, {}, {},
                                    billboardEditExtra(std::move(billboard), std::move(saved)));
    co_await std::move(pushing);
}

std::int64_t billboardIdFromRouterParams(const QString& text) {
    // A failed conversion also returns 0, so only the flag tells "12a", which gives -1, from a
    // real "0".
    bool ok = false;
    const qint64 id = text.toLongLong(&ok);
    return ok ? id : -1;
}

} // namespace zanth::billboards
