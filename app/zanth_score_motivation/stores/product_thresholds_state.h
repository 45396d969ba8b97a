/*
 * Declares the observable stores for a position's product thresholds and for the history of one
 * product group, with the totals computed from the products. A page starts a store with
 * initialize(), reads it through the getters and follows it through the bindables; loading and
 * error states come from NetworkState. dispose() ends the lifetime that pending loads check before
 * they write anything.
 */
#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_score_motivation/models/score_motivation_models.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QProperty>

#include <functional>

namespace zanth::score {

class ScoreMotivationRepository;

// The thresholds of one position's product groups.
class ProductThresholdsPageState : public NetworkState {
    Q_OBJECT
public:
    using RepositoryLookup = std::function<ScoreMotivationRepository*()>;
    ProductThresholdsPageState(QString positionType, RepositoryLookup repository, QObject* parent = nullptr);

    const QString& positionType() const { return m_positionType; }
    bool isExpanded() const { return m_expanded; }
    QBindable<bool> bindableIsExpanded() { return &m_expanded; }
    // Expansion is pure view state: loading and dispose() leave it as it is.
    void setExpanded(bool expanded) { m_expanded = expanded; }
    QList<ProductInfo> productInfo() const { return m_products; }
    QBindable<QList<ProductInfo>> bindableProductInfo() { return &m_products; }
    QList<ProductInfo> productByPosition() const;
    // The ring's values: each group's points, then "emptySpace", the points still to earn; empty
    // without score.
    QList<QPair<QString, double>> dataMap(bool haveScore) const;

    QCoro::Task<void> initialize();
    // May be called again to reload; a successful answer replaces the whole list, while a failure
    // keeps the old one.
    QCoro::Task<void> loadProductThresholds();
    void dispose();

Q_SIGNALS:
    void productInfoChanged();
    void isExpandedChanged();

private:
    QString m_positionType;
    // Called at the start of each load and not kept as a pointer, so the repository may appear or
    // go between loads.
    RepositoryLookup m_repository;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY(ProductThresholdsPageState, QList<ProductInfo>, m_products,
                               &ProductThresholdsPageState::productInfoChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ProductThresholdsPageState, bool, m_expanded, false,
                                         &ProductThresholdsPageState::isExpandedChanged)
};

// The sums of the quarter card over the position's groups.
struct ThresholdTotals {
    qint64 score = 0;
    // The sum of the gaps to the thresholds; groups that have reached theirs add 0.
    qint64 remaining = 0;
};
ThresholdTotals thresholdTotals(const QList<ProductInfo>& products);

// One group's accruals under one position, paged as the list scrolls.
class ScoreMotivationTransactionsPageState : public NetworkState {
    Q_OBJECT
public:
    using RepositoryLookup = std::function<ScoreMotivationRepository*()>;
    ScoreMotivationTransactionsPageState(QString positionType, RepositoryLookup repository, QObject* parent = nullptr);

    // Covers the loading of a single page, apart from this store's own loading flag, which
    // initialize() sets.
    NetworkState& historyNetworkState() { return m_historyState; }
    std::optional<qint64> totalCount() const { return m_totalCount; }
    QList<ProductDetail> pointsHistoryList() const { return m_history; }
    QList<ProductDetail> pointsHistoryListFilteredByType() const;
    bool canLoadMore() const;
    // Good only for noticing a change; the number itself carries no meaning.
    QBindable<int> bindableRevision() { return &m_revision; }

    QCoro::Task<void> initialize(qint64 productGroupId);
    QCoro::Task<void> loadProductInfoById(qint64 productGroupId);
    void dispose();

Q_SIGNALS:
    void changed();

private:
    QString m_positionType;
    RepositoryLookup m_repository;
    NetworkState m_historyState;
    Lifetime m_lifetime;
    // Empty until a page has been loaded, which canLoadMore() takes as "more may follow". An empty
    // page sets it to the number of entries held.
    std::optional<qint64> m_totalCount;
    QList<ProductDetail> m_history;
    // Stands in for the plain list and total in the binding of m_revision, so code that changes
    // them must raise it.
    QProperty<int> m_version;
    QProperty<int> m_revision;
    // Source of the ever new values of m_revision; raised only inside its binding.
    int m_changes = 0;
};

} // namespace zanth::score
