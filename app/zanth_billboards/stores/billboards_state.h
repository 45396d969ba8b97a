#pragma once

#include "zanth_billboards/models/billboard.h"
#include "zanth_billboards/models/billboard_filter.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/base/search_actions.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {
class CommonDataRepository;
}

namespace zanth::billboards {

class BillboardsRepository;

using BillboardsModel = ListModel<BillboardPtr, qint64>;

// The ads board: the active ads page by page for the search text, the category chip or the
// filters of the filter sheet, with the categories and the cities those offer. One for the
// program's run; the main page initialises it at each visit and disposes it when it closes.
class BillboardsState : public NetworkState, public SearchActions {
    Q_OBJECT
public:
    struct Collaborators {
        // None: the load fails with its text.
        std::function<BillboardsRepository*()> repository;
        std::function<CommonDataRepository*()> commonData;
    };

    // "Все": no category filter.
    static const BillboardCategory& baseBillboardCategoryAll();

    explicit BillboardsState(Collaborators collaborators, QObject* parent = nullptr);
    ~BillboardsState() override;

    NetworkState& categoriesState() { return m_categoriesState; }
    NetworkState& citiesState() { return m_citiesState; }

    QList<BillboardPtr> billboards() const { return m_billboards.value(); }
    QBindable<QList<BillboardPtr>> bindableBillboards() { return &m_billboards; }
    BillboardsModel& model() { return *m_model; }
    std::optional<qint64> totalCount() const { return m_totalCount.value(); }
    void setTotalCount(std::optional<qint64> v) { m_totalCount = v; }
    QBindable<std::optional<qint64>> bindableTotalCount() { return &m_totalCount; }
    QList<BillboardFilter> billboardFilters() const { return m_billboardFilters.value(); }
    QBindable<QList<BillboardFilter>> bindableBillboardFilters() { return &m_billboardFilters; }
    QList<BillboardCategory> availableCategory() const { return m_availableCategory.value(); }
    QBindable<QList<BillboardCategory>> bindableAvailableCategory() { return &m_availableCategory; }
    QList<City> cities() const { return m_cities.value(); }
    QBindable<QList<City>> bindableCities() { return &m_cities; }
    QList<City> favoriteCities() const { return m_favoriteCities.value(); }
    QBindable<QList<City>> bindableFavoriteCities() { return &m_favoriteCities; }
    BillboardCategory selectedCategory() const { return m_selectedCategory.value(); }
    void setSelectedCategory(const BillboardCategory& v) { m_selectedCategory = v; }
    QBindable<BillboardCategory> bindableSelectedCategory() { return &m_selectedCategory; }
    bool isInfoReadMoreExpanded() const { return m_isInfoReadMoreExpanded.value(); }
    void setInfoReadMoreExpanded(bool v) { m_isInfoReadMoreExpanded = v; }
    QBindable<bool> bindableIsInfoReadMoreExpanded() { return &m_isInfoReadMoreExpanded; }
    bool canLoadMore() const { return m_canLoadMore.value(); }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }

    // The conditions the next search sends, in order.
    QList<BillboardFilter> requestFilters() const;
    QList<BillboardFilter> combinedCategoryFilter() const;
    QList<BillboardFilter> combinedFilters() const;

    // Starts the first page and the categories; completes once the cities and the favourite
    // cities are in.
    QCoro::Task<void> initialize();
    // The next page; nothing while one of the current query loads or when all are in.
    QCoro::Task<void> fetchBillboards();
    QCoro::Task<void> search() override;
    // Starts the list anew; completes as soon as the first page is asked for.
    QCoro::Task<void> refresh();
    // Nothing for the chip already chosen, or while the list loads.
    QCoro::Task<void> changeCategory(BillboardCategory category);
    QCoro::Task<void> applyFiltersAction(QList<BillboardFilter> filters);
    void setCustomFilters(const QList<BillboardFilter>& filters);
    QCoro::Task<void> removeFilter(BillboardFilter filter);
    QCoro::Task<void> fetchCategories();
    QCoro::Task<void> fetchCities();
    QCoro::Task<void> fetchFavoriteCities();
    // Empties the list and forgets the total; a page of the earlier query that still arrives is
    // dropped.
    void reset();
    // By id: a list holding an older version of the ad drops it too.
    void removeBillboard(const BillboardPtr& billboard);
    // Puts the ad in place of the one of its id; false when the list has none.
    bool replaceBillboard(const BillboardPtr& billboard);
    // Whether the set changed.
    bool addFavoriteCity(const City& city);

    // The page closed: the search, the chip, the filters and the list go; the categories and
    // cities stay for the next visit.
    void dispose();
    // At logout, beside dispose(): the favourite cities were the last user's.
    void forgetUser();

private:
    void startFetch();
    QCoro::Task<void> loadCities(bool favorites);

    Collaborators m_c;
    Lifetime m_lifetime;
    NetworkState m_categoriesState;
    NetworkState m_citiesState;
    std::unique_ptr<BillboardsModel> m_model;
    // Each query gets a number; a reply of an older one changes nothing.
    quint64 m_generation = 0;
    std::optional<quint64> m_loadingGeneration;
    // A further page that failed or brought nothing new: no more pages until the next query.
    QProperty<bool> m_pagingEnded{false};

    QProperty<QList<BillboardPtr>> m_billboards;
    QProperty<std::optional<qint64>> m_totalCount;
    QProperty<QList<BillboardFilter>> m_billboardFilters;
    QProperty<QList<BillboardCategory>> m_availableCategory;
    QProperty<QList<City>> m_cities;
    QProperty<QList<City>> m_favoriteCities;
    QProperty<BillboardCategory> m_selectedCategory;
    QProperty<bool> m_isInfoReadMoreExpanded{false};
    QProperty<bool> m_canLoadMore;
};

} // namespace zanth::billboards
