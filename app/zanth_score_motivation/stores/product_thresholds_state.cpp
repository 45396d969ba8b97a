/*
 * Implements two page stores that load data, keep it and signal changes. The first fetches the
 * products of all positions in one request and narrows them to its own position when read; the
 * second collects one product group's history page by page. Both look the repository up at each
 * load and test a lifetime guard after each wait, so that a store disposed of meanwhile is not
 * written to. A lost connection is posted to the event bus with a retry action, while other
 * failures become the store's error text.
 */
#include "product_thresholds_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_score_motivation/services/score_motivation_repository.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QPointer>

namespace zanth::score {

ProductThresholdsPageState::ProductThresholdsPageState(QString positionType, RepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_positionType(std::move(positionType)), m_repository(std::move(repository)) {
    reserveBindingStorage(this, m_products, m_expanded);
}

// Filters anew on each call and keeps the loaded order; m_products itself holds the products of
// every position.
QList<ProductInfo> ProductThresholdsPageState::productByPosition() const {
    QList<ProductInfo> out;
    for (const ProductInfo& p : m_products.value()) {
        if (p.positionType == m_positionType)
            out << p;
    }
    return out;
}

ThresholdTotals thresholdTotals(const QList<ProductInfo>& products) {
    // The repository refuses products whose sums would not fit.
    ThresholdTotals totals;
    for (const ProductInfo& p : products) {
        totals.score += p.score;
        // Each group counts by itself, so a surplus in one does not lower what another still
        // needs. Scores 30 and 120 against thresholds of 100 give a score of 150 and 70 remaining.
        totals.remaining += p.threshold > p.score ? p.threshold - p.score : 0;
    }
    return totals;
}

QList<QPair<QString, double>> ProductThresholdsPageState::dataMap(bool haveScore) const {
    QList<QPair<QString, double>> map;
    if (!haveScore)
        return map;
    const QList<ProductInfo> products = productByPosition();
    for (const ProductInfo& p : products) {
        const QString name = p.productGroupName;
        // A group name appears once: a repeated name keeps its first place in the ring and takes
        // the later score.
        const auto same = std::find_if(map.begin(), map.end(), [&name](const auto& e) { return e.first == name; });
        if (same != map.end())
            same->second = double(p.score);
        else
            map.append({name, double(p.score)});
    }
    map.append({QStringLiteral("emptySpace"), double(thresholdTotals(products).remaining)});
    return map;
}

QCoro::Task<void> ProductThresholdsPageState::initialize() {
    auto loading = loadProductThresholds();
    co_await std::move(loading);
}

QCoro::Task<void> ProductThresholdsPageState::loadProductThresholds() {
    // The lookup may be unset or return null. The load then ends quietly, with neither the loading
    // flag nor an error set.
    ScoreMotivationRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    // Taken before the wait, because the store may be gone when the answer arrives. No member may
    // be touched after the co_await until the guard has been tested.
    const auto guard = m_lifetime.guard();
    setLoading(true);
    auto loading = repository->fetchProductInfo();
    const ListLoadResult<ProductInfo> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        m_products = result.items.value_or(QList<ProductInfo>());
    } else if (result.noConnection) {
        // The retry may be run long after this load; the QPointer turns null if the store has been
        // deleted by then.
        QPointer<ProductThresholdsPageState> self(this);
        EventBus::instance().post(NoInternetConnectionException::make(self, [self] {
            if (self)
                spawn(self.data(), [self] { return self->loadProductThresholds(); },
                      "ProductThresholdsPageState::loadProductThresholds");
        }));
    } else {
        setError(result.errorMessage());
    }
    setLoading(false);
}

// Ending the lifetime first makes a pending load stop at its guard, so it cannot refill the list
// cleared here.
void ProductThresholdsPageState::dispose() {
    m_lifetime.end();
    m_products = QList<ProductInfo>();
}

ScoreMotivationTransactionsPageState::ScoreMotivationTransactionsPageState(QString positionType,
                                                                           RepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_positionType(std::move(positionType)), m_repository(std::move(repository)) {
    // The reads only register what the binding depends on. Returning a new number each time makes
    // every evaluation count as a change, even if the loading flags are back at their old values.
    m_revision.setBinding([this] {
        (void)m_version.value();
        (void)bindableIsLoading().value();
        (void)m_historyState.bindableIsLoading().value();
        return ++m_changes;
    });
}

// For display only: paging goes by the unfiltered m_history, since the pages are requested without
// a position.
QList<ProductDetail> ScoreMotivationTransactionsPageState::pointsHistoryListFilteredByType() const {
    QList<ProductDetail> out;
    for (const ProductDetail& d : m_history) {
        if (d.positionType == m_positionType)
            out << d;
    }
    return out;
}

// An unknown total allows the first load. With a total of 25, 20 entries allow another page and 25
// do not.
bool ScoreMotivationTransactionsPageState::canLoadMore() const {
    return !m_totalCount || m_history.size() < *m_totalCount;
}

// Sets the store's own loading flag around the first page; pages loaded later through
// loadProductInfoById() show only in m_historyState.
QCoro::Task<void> ScoreMotivationTransactionsPageState::initialize(qint64 productGroupId) {
    const auto guard = m_lifetime.guard();
    setLoading(true);
    auto loading = loadProductInfoById(productGroupId);
    co_await std::move(loading);
    if (!guard.alive())
        co_return;
    setLoading(false);
}

QCoro::Task<void> ScoreMotivationTransactionsPageState::loadProductInfoById(qint64 productGroupId) {
    // Two loads at once would work out the same page number and append its entries twice.
    if (m_historyState.isLoading() || !canLoadMore())
        co_return;
    ScoreMotivationRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    const auto guard = m_lifetime.guard();
    m_historyState.setLoading(true);
    setError(QString());
    // 0 entries ask for page 0, 10 for page 1 and 20 for page 2. This holds while each earlier
    // page brought kHistoryPageSize entries.
    const qint64 page = m_history.size() / kHistoryPageSize;
    auto loading = repository->fetchProductDetails(productGroupId, page);
    const ListLoadResult<ScoreMotivationHistory> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.items && !result.items->isEmpty()) {
        const QList<ProductDetail> details = result.items->first().details;
        m_history += details;
        m_totalCount = result.total;
        // An empty page ends the paging: asking again would bring the same nothing.
        if (details.isEmpty())
            m_totalCount = qint64(m_history.size());
    } else if (!result.isSuccess()) {
        if (result.noConnection) {
            QPointer<ScoreMotivationTransactionsPageState> self(this);
            EventBus::instance().post(NoInternetConnectionException::make(self, [self, productGroupId] {
                if (self)
                    spawn(self.data(), [self, productGroupId] { return self->loadProductInfoById(productGroupId); },
                          "ScoreMotivationTransactionsPageState::loadProductInfoById");
            }));
        } else {
            setError(result.errorMessage());
        }
    }
    // m_history and m_totalCount are plain members that no binding sees, so the version is raised
    // by hand once both are up to date.
    m_version = m_version.value() + 1;
    m_historyState.setLoading(false);
}

void ScoreMotivationTransactionsPageState::dispose() {
    m_lifetime.end();
    m_history.clear();
    m_version = m_version.value() + 1;
}

} // namespace zanth::score
