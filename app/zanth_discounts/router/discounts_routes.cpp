/*
 * Opens a section's discounts page through the router and reads the detail route's id from its
 * text.
 */
#include "discounts_routes.h"

#include "zanth_common/router/routes.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth::discounts {

void goToDiscountsListPage(ZanthRouter& router, const QString& category) {
    // Router and category come as parameters, which the coroutine frame keeps; captures would die
    // with the temporary lambda.
    spawn(
        &router,
        [](ZanthRouter* r, QString c) -> QCoro::Task<void> {
            auto pushing = r->pushNamed(Routes::discounts.discountsByCategoryPage, {{QStringLiteral("category"), c}});
            co_await std::move(pushing);
        }(&router, category),
        "the section's discounts");
}

int discountIdParameter(const QString& text) {
    bool ok = false;
    const int id = text.toInt(&ok, 10);
    return ok ? id : 0;
}

} // namespace zanth::discounts
