/*
 * Keeps the offices loaded so far in bindable properties and extends them a page at a time. The
 * first load, a refresh and the retry after a failure all pass through fetchHomiesHealth(), which
 * works out the page from the items held. A lifetime guard drops an answer that arrives after
 * dispose() or destruction.
 */
#include "homies_health_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_health/repository/cms_health_repository.h"

#include <QPointer>

#include <boost/json/serialize.hpp>

namespace zanth::health {

HomiesHealthState::HomiesHealthState(HealthRepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {}

HomiesHealthState::~HomiesHealthState() { m_lifetime.end(); }

// Pages count from 0, so the number of full pages held is the next page to ask for: 0 items give
// 0, 20 give 1, 40 give 2.
int HomiesHealthState::pageIndex() const {
    const auto count = m_items.value().size();
    return count == 0 ? 0 : int(count / CmsHealthRepository::kPageSize);
}

// An unknown total counts as more to come. With a total of 45, 40 items give true and 45 give
// false.
bool HomiesHealthState::canLoadMore() const {
    const auto total = m_totalCount.value();
    return !total || m_items.value().size() < *total;
}

QCoro::Task<void> HomiesHealthState::initialize() {
    auto loading = fetchHomiesHealth();
    co_await std::move(loading);
}

QCoro::Task<void> HomiesHealthState::fetchHomiesHealth() {
    clearError();
    if (isLoading())
        co_return;
    // A load after dispose() starts the lifetime again; otherwise its guard would be dead and the
    // answer dropped.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    setLoading(true);
    CmsHealthRepository* repository = m_repository ? m_repository() : nullptr;
    ListLoadResult<CmsHealth> result;
    if (repository) {
        auto loading = repository->fetchHealth(m_filter, pageIndex());
        result = co_await std::move(loading);
    } else {
        result = ListLoadResult<CmsHealth>::failure(
            QStringLiteral("Не удалось загрузить информацию по категории \"здоровье\""));
    }
    // The store may be destroyed by now, so no member may be touched before this check.
    if (!guard.alive())
        co_return;
    // Items and total change under one batch, since canLoadMore() is worked out from both.
    PropertyBatch batch;
    if (result.isSuccess() && result.items) {
        QList<CmsHealth> all = m_items.value();
        all.append(*result.items);
        m_items = std::move(all);
        m_totalCount = result.total;
    }
    // The retry may be called long after this load, so it holds the store weakly.
    QPointer<HomiesHealthState> self(this);
    finish(result, [self] {
        if (self)
            spawn(self.data(), self->fetchHomiesHealth(), "HomiesHealthState::fetchHomiesHealth");
    }, false);
}

QCoro::Task<void> HomiesHealthState::refresh() {
    // Emptying the list is also what brings pageIndex() back to 0.
    m_items = QList<CmsHealth>();
    auto loading = fetchHomiesHealth();
    co_await std::move(loading);
}

void HomiesHealthState::dispose() {
    // The lifetime ends first, so a running load cannot refill the list. That load also never
    // reaches finish(), which is why loading is reset here.
    m_lifetime.end();
    PropertyBatch batch;
    m_items = QList<CmsHealth>();
    setLoading(false);
}

QString HomiesHealthState::toString() const {
    QStringList items;
    for (const CmsHealth& item : m_items.value())
        items << QString::fromStdString(boost::json::serialize(item.toJson()));
    const auto total = m_totalCount.value();
    return QStringLiteral("items: [%1]\ncurrentFilter: %2\ntotalCount: %3\npageIndex: %4\ncanLoadMore: %5")
        .arg(items.join(QStringLiteral(", ")),
             QString::fromStdString(boost::json::serialize(m_filter.toJson())),
             total ? QString::number(*total) : QStringLiteral("null"), QString::number(pageIndex()),
             canLoadMore() ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace zanth::health
