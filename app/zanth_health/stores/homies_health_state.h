#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_health/models/cms_health.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::health {

class CmsHealthRepository;

// The repository while the session has one; null: none, and a load fails.
using HealthRepositoryLookup = std::function<CmsHealthRepository*()>;

// The health list's own store: the offices page by page, in the order received.
class HomiesHealthState : public NetworkState {
    Q_OBJECT
public:
    explicit HomiesHealthState(HealthRepositoryLookup repository, QObject* parent = nullptr);
    ~HomiesHealthState() override;

    const QList<CmsHealth>& items() const { return m_items.value(); }
    QBindable<QList<CmsHealth>> bindableItems() { return &m_items; }
    CmsHealthFilter currentFilter() const { return m_filter; }
    // None until the first answer.
    std::optional<std::int64_t> totalCount() const { return m_totalCount.value(); }
    QBindable<std::optional<std::int64_t>> bindableTotalCount() { return &m_totalCount; }
    int pageIndex() const;
    bool canLoadMore() const;

    // The next page; nothing while a load runs.
    QCoro::Task<void> fetchHomiesHealth();
    // Page 0 again; what was shown goes at once.
    QCoro::Task<void> refresh();
    QCoro::Task<void> initialize();
    void dispose();

    QString toString() const;

private:
    HealthRepositoryLookup m_repository;
    Lifetime m_lifetime;
    CmsHealthFilter m_filter;
    QProperty<QList<CmsHealth>> m_items;
    QProperty<std::optional<std::int64_t>> m_totalCount;
};

} // namespace zanth::health
