#pragma once

#include "zanth_discounts/models/cms_discounts_filter.h"

#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPair>
#include <QProperty>
#include <QStringList>

#include <functional>
#include <optional>

namespace zanth {

class CmsDiscountsRepository;

// Every discount loaded so far, once each in order of first arrival, the sections the back end
// knows, the filter being paged and the paging count of each filter. Discounts share their
// summary with the detail page's store, so a like, a view or a favourite shows in every list.
class DiscountsState : public NetworkState {
    Q_OBJECT
public:
    using RepositoryLookup = std::function<CmsDiscountsRepository*()>;
    using Groups = QList<QPair<QString, QList<CmsDiscount>>>;

    static constexpr int kPageSize = 5;

    explicit DiscountsState(RepositoryLookup repository, QObject* parent = nullptr);

    QList<CmsDiscount> discounts() const { return m_discounts; }
    QBindable<QList<CmsDiscount>> bindableDiscounts() { return &m_discounts; }
    std::optional<CmsDiscount> held(std::int64_t id) const;
    QStringList discountsCategories() const { return m_categories; }
    QBindable<QStringList> bindableDiscountsCategories() { return &m_categories; }
    CmsDiscountsFilter currentFilter() const { return m_currentFilter; }
    QBindable<CmsDiscountsFilter> bindableCurrentFilter() { return &m_currentFilter; }
    int currentFilterTotalCount() const { return m_currentFilterTotalCount; }
    QBindable<int> bindableCurrentFilterTotalCount() { return &m_currentFilterTotalCount; }
    QMap<QString, int> discountsCounts() const { return m_counts; }

    // Computed once a change of the list or of the categories, not at each read.
    // One entry a known category, in their order; an entry may be empty.
    Groups discountsByCategory() const { return m_byCategory; }
    QBindable<Groups> bindableDiscountsByCategory() { return &m_byCategory; }
    QList<CmsDiscount> favoriteDiscount() const { return m_favorites; }
    QBindable<QList<CmsDiscount>> bindableFavoriteDiscount() { return &m_favorites; }
    bool canLoadMore() const { return m_canLoadMore; }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }
    // The received count of the current filter: the next page is this by five.
    int currentFilterCount() const;

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadDiscounts();
    QCoro::Task<void> loadMore();
    QCoro::Task<void> refreshByCurrentFilter();
    QCoro::Task<void> setCurrentFilter(CmsDiscountsFilter filter, bool loadContent = true);
    // Merges the received discounts by id; unless they are favourites, counts them for the
    // filter current now. `retry` repeats the failed load after a lost connection.
    void handleLoadDiscountsResponse(const ListLoadResult<CmsDiscount>& result, bool handleFavorite = false,
                                     std::function<void()> retry = {});
    void updateDiscountItem(const CmsDiscount& discount);
    void favoritesRefresh();
    void dispose();

    QString toString() const;

private:
    QCoro::Task<void> loadDiscountCategories();
    QCoro::Task<void> loadPage();
    void runPendingLoad();
    static void mergeAt(QList<CmsDiscount>& list, qsizetype at, CmsDiscount incoming);
    void mergeAll(QList<CmsDiscount>& list, const QList<CmsDiscount>& incoming) const;

    RepositoryLookup m_repository;
    Lifetime m_lifetime;
    // A filter's first page asked for while another load ran: it runs once that one ends, for the
    // filter current then, so a section opened during the categories' load still gets its page.
    bool m_pendingLoad = false;
    QProperty<QList<CmsDiscount>> m_discounts;
    // Raised when a summary changed in place: the list compares equal, the favourites do not.
    QProperty<int> m_revision{0};
    QProperty<QStringList> m_categories;
    QProperty<CmsDiscountsFilter> m_currentFilter;
    QProperty<int> m_currentFilterTotalCount{0};
    QProperty<QMap<QString, int>> m_counts;
    QProperty<Groups> m_byCategory;
    QProperty<QList<CmsDiscount>> m_favorites;
    QProperty<bool> m_canLoadMore{false};
};

} // namespace zanth
