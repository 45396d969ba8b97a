#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_promotional_rates/models/cms_promotional_rates.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::promotional_rates {

class CmsPromotionalRatesRepository;

// The repository while the session has one; null: none, and a load fails.
using PromotionalRatesRepositoryLookup = std::function<CmsPromotionalRatesRepository*()>;

// The offers by section, in the order each section first appears.
using PromotionalRatesGroups = QList<QPair<QString, QList<CmsPromotionalRates>>>;

// Every offer of the company, as the service lists them, and the one an offer page shows. Nothing
// in it is the employee's own, so it outlives a logout.
class PromotionalRatesState : public NetworkState {
    Q_OBJECT
public:
    explicit PromotionalRatesState(PromotionalRatesRepositoryLookup repository, QObject* parent = nullptr);
    ~PromotionalRatesState() override;

    const QList<CmsPromotionalRates>& collections() const { return m_collections.value(); }
    QBindable<QList<CmsPromotionalRates>> bindableCollections() { return &m_collections; }
    std::optional<std::int64_t> currentPromotionalRateId() const { return m_currentId.value(); }
    QBindable<std::optional<std::int64_t>> bindableCurrentPromotionalRateId() { return &m_currentId; }
    // Rebuilt only when the offers change.
    const PromotionalRatesGroups& groupedByCategory() const { return m_grouped.value(); }
    QBindable<PromotionalRatesGroups> bindableGroupedByCategory() { return &m_grouped; }
    std::optional<CmsPromotionalRates> currentPromotionalRate() const { return m_current.value(); }
    QBindable<std::optional<CmsPromotionalRates>> bindableCurrentPromotionalRate() { return &m_current; }

    static PromotionalRatesGroups group(const QList<CmsPromotionalRates>& offers);

    // Both drop the loading guard first, so that every opening of the page asks again.
    QCoro::Task<void> initialize();
    QCoro::Task<void> refresh();
    QCoro::Task<void> loadPromotionalRates();
    QCoro::Task<void> loadPromotionalRatesById(std::int64_t id);
    // Loads the offer when no listed one has the id.
    void setCurrentPromotionalRateById(std::int64_t id);

    // The log's picture of the store, one field a line.
    QString toString() const;

private:
    QCoro::Task<ListLoadResult<CmsPromotionalRates>> load(std::optional<std::int64_t> id);

    PromotionalRatesRepositoryLookup m_repository;
    Lifetime m_lifetime;
    QProperty<QList<CmsPromotionalRates>> m_collections;
    QProperty<std::optional<std::int64_t>> m_currentId;
    QProperty<PromotionalRatesGroups> m_grouped;
    QProperty<std::optional<CmsPromotionalRates>> m_current;
};

} // namespace zanth::promotional_rates
