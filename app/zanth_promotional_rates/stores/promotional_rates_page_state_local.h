#pragma once

#include <QCoroTask>

#include <cstdint>

namespace zanth::promotional_rates {

class PromotionalRatesState;

// The offers page's own store: each opening of the page loads the offers again.
class PromotionalRatesPageStateLocal {
public:
    explicit PromotionalRatesPageStateLocal(PromotionalRatesState& offers) : m_offers(offers) {}
    QCoro::Task<void> initialize();
    void dispose() {}

private:
    PromotionalRatesState& m_offers;
};

// The offer page's own store: the offer it shows becomes the current one.
class PromotionalRatesDetailPageStateLocal {
public:
    PromotionalRatesDetailPageStateLocal(PromotionalRatesState& offers, std::int64_t promotionalRateId)
        : m_offers(offers), m_id(promotionalRateId) {}
    std::int64_t promotionalRateId() const { return m_id; }
    void initialize();
    void dispose() {}

private:
    PromotionalRatesState& m_offers;
    std::int64_t m_id;
};

} // namespace zanth::promotional_rates
