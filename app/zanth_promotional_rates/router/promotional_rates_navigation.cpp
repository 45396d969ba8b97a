/*
 * Opens the page of an offer or of one of its rate lines by pushing a named route, through a
 * shared helper that starts the push and lets the caller go on.
 */
#include "promotional_rates_navigation.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth::nav {

namespace {

void startPush(ZanthRouter& router, const QString& name, const QMap<QString, QString>& path, const QVariant& extra = {}) {
    auto pushing = router.pushNamed(name, path, {}, extra);
    // The task can only be moved, hence the init-capture and the mutable lambda that moves it out
    // again.
    spawn(
        &router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "an offer's push");
}

} // namespace

void goToPromotionalRatesDetailPage(ZanthRouter& router, const promotional_rates::CmsPromotionalRates& offer) {
    startPush(router, QStringLiteral("promotional_rates_detail_page"),
              {{QStringLiteral("promotionalRateId"), QString::number(offer.id)}});
}

void goToPromotionalRatesItemPage(ZanthRouter& router, std::int64_t promotionalRateId,
                                  const promotional_rates::CmsPromotionalRatesItem& item) {
    // The path carries only the two ids; the whole item travels as extra. Wrapping it in a
    // QVariant relies on the metatype declared in the header.
    startPush(router, QStringLiteral("promotional_rates_item_page"),
              {{QStringLiteral("promotionalRateId"), QString::number(promotionalRateId)},
               {QStringLiteral("promotionalRateItemId"), item.id}},
              QVariant::fromValue(item));
}

} // namespace zanth::nav
