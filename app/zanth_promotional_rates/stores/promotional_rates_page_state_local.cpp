/*
 * Hands a page's opening on to the shared offers store: one page loads the list again, the other
 * makes its offer current.
 */
#include "promotional_rates_page_state_local.h"

#include "zanth_promotional_rates/stores/promotional_rates_state.h"

namespace zanth::promotional_rates {

QCoro::Task<void> PromotionalRatesPageStateLocal::initialize() {
    auto loading = m_offers.initialize();
    co_await std::move(loading);
}

void PromotionalRatesDetailPageStateLocal::initialize() { m_offers.setCurrentPromotionalRateById(m_id); }

} // namespace zanth::promotional_rates
