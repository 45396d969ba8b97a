#pragma once

#include "zanth_promotional_rates/models/cms_promotional_rates.h"

#include <QMetaType>

namespace zanth {
class ZanthRouter;
}

Q_DECLARE_METATYPE(zanth::promotional_rates::CmsPromotionalRatesItem)

namespace zanth::nav {

// Both push without waiting for the page to close.
void goToPromotionalRatesDetailPage(ZanthRouter& router, const promotional_rates::CmsPromotionalRates& offer);
void goToPromotionalRatesItemPage(ZanthRouter& router, std::int64_t promotionalRateId,
                                  const promotional_rates::CmsPromotionalRatesItem& item);

} // namespace zanth::nav
