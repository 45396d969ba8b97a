/*
 * Turns the search text, the category chip and the filter sheet into one list of conditions and
 * pages the matching ads into m_billboards. Searching, refreshing, choosing a category and
 * applying or removing a filter all call reset() and then fetch. reset() raises the generation
 * number, by which a fetch recognises after its wait that its reply belongs to an earlier query.
 * Categories and cities load beside the ads under NetworkState objects of their own, so their
 * progress and failures stay apart from those of the list.
 */
#include "billboards_state.h"

#include "zanth_billboards/services/billboards_repository.h"
#include "zanth_billboards/stores/billboards_my_state.h"
#include "zanth_common/services/repositories/common_data_repository.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"

#include <QPointer>

namespace zanth::billboards {

namespace {

// A null ad and an ad without an id share the key -1.
qint64 keyOf(const BillboardPtr& ad) { return ad && ad->id() ? qint64(*ad->id()) : qint64(-1); }

// Fills `into` with the list when the load succeeded; the load's state tells the rest.
template <typename T>
bool finishList(NetworkState& state, const ListLoadResult<T>& result, QProperty<QList<T>>& into,
                std::function<void()> retry) {
    // A success without items stores an empty list, and the list is in place before the loading
    // flag drops. On failure `into` keeps what it held, and the retry is handed to the given
    // state, not to the board's own.
    if (result.isSuccess()) {
        into = result.items.value_or(QList<T>());
        state.setLoading(false);
        return true;
    }
    state.finish(result, std::move(retry));
    return false;
}

} // namespace

// Built once, at the first call, and shared by reference from then on. Its missing id is what
// makes combinedCategoryFilter() leave out the category condition.
const BillboardCategory& BillboardsState::baseBillboardCategoryAll() {
    static const BillboardCategory all{std::nullopt, std::nullopt, QStringLiteral("Все"), std::nullopt};
    return all;
}

BillboardsState::BillboardsState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)), m_model(std::make_unique<BillboardsModel>(&keyOf)) {
    // Pointer comparison, so an ad put in by replaceBillboard() counts as changed even though its
    // key is the same.
    m_model->setEquality([](const BillboardPtr& a, const BillboardPtr& b) { return a == b; });
    m_model->follow(bindableBillboards());
    m_selectedCategory = baseBillboardCategoryAll();
    m_canLoadMore.setBinding([this] {
        // Once paging has ended the counts no longer matter. Otherwise an unknown total allows a
        // fetch, which lets the first page through after reset(); a total of 30 with 30 ads held
        // does not.
        if (m_pagingEnded.value())
            return false;
        const auto total = m_totalCount.value();
        return !total || m_billboards.value().size() < *total;
    });
}

BillboardsState::~BillboardsState() { m_lifetime.end(); }

QList<BillboardFilter> BillboardsState::combinedCategoryFilter() const {
    const BillboardCategory selected = m_selectedCategory.value();
    if (!selected.id)
        return {BillboardFilter::byStatus()};
    return {BillboardFilter::byCategory(selected, false), BillboardFilter::byStatus()};
}

QList<BillboardFilter> BillboardsState::combinedFilters() const {
    QList<BillboardFilter> categories, cities, others;
    // Sorts the filters by kind so that several categories, or several cities, go out as one list
    // condition. Two categories, one city and one other filter become four conditions: the
    // category list, the city list, the other filter and the status.
    for (const BillboardFilter& f : m_billboardFilters.value()) {
        if (f.kind == FilterKind::byCategory)
            categories << f;
        else if (f.kind == FilterKind::byCity)
            cities << f;
        else
            others << f;
    }
    QList<BillboardFilter> out;
    if (!categories.isEmpty())
        out << BillboardFilter::byListCategory(categories);
    if (!cities.isEmpty())
        out << BillboardFilter::byListCity(cities);
    out << others << BillboardFilter::byStatus();
    return out;
}

QList<BillboardFilter> BillboardsState::requestFilters() const {
    QList<BillboardFilter> filters;
    const QString searched = term();
    if (!searched.isEmpty())
        filters << BillboardFilter::bySearch(searched);
    // The sheet's filters replace the chip and are not combined with it: as soon as one is set,
    // the selected category is not sent. The search text goes along in both cases.
    filters << (m_billboardFilters.value().isEmpty() ? combinedCategoryFilter() : combinedFilters());
    return filters;
}

QCoro::Task<void> BillboardsState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    // Clears what the last visit left. A complete list would otherwise make canLoadMore() false,
    // and startFetch() would ask for nothing.
    reset();
    auto searching = initializeSearch();
    spawn(this, std::move(searching), "BillboardsState::initializeSearch");
    spawn(this, fetchCategories(), "BillboardsState::fetchCategories");
    startFetch();
    // The cities and the favourite cities are awaited one after the other because loadCities()
    // returns at once while m_citiesState is loading; started together, the second list would not
    // be fetched. The ads and the categories have other states and can run alongside.
    auto cities = fetchCities();
    co_await std::move(cities);
    if (!guard.alive())
        co_return;
    auto favorites = fetchFavoriteCities();
    co_await std::move(favorites);
}

void BillboardsState::startFetch() { spawn(this, fetchBillboards(), "BillboardsState::fetchBillboards"); }

QCoro::Task<void> BillboardsState::fetchBillboards() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    const quint64 generation = m_generation;
    // A fetch is refused only if one of the same query is running. With generation 4 loading, a
    // second call returns; after reset() the generation is 5 and the marker is empty, so the new
    // query starts although the old reply is still due.
    if ((m_loadingGeneration && *m_loadingGeneration == generation) || !canLoadMore())
        co_return;
    m_loadingGeneration = generation;
    setLoading(true);
    clearError();
    // Counted before the wait. It gives the page number, 0 for an empty list, and later tells a
    // further page from a first one.
    const qint64 held = m_billboards.value().size();
    const qint64 page = held / BillboardsRepository::kPageSize;
    BillboardsRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    ListLoadResult<BillboardPtr> result;
    if (repository) {
        auto fetching = repository->fetchBillboardsByFilters(requestFilters(), page);
        result = co_await std::move(fetching);
    } else {
        result = ListLoadResult<BillboardPtr>::failure(QStringLiteral("Не удалось загрузить объявления"));
    }
    // An outdated reply must leave before the marker is cleared below, since the marker may by now
    // belong to the newer query's fetch.
    if (!guard.alive() || generation != m_generation)
        co_return;
    m_loadingGeneration.reset();
    PropertyBatch batch;
    if (result.isSuccess()) {
        const QList<BillboardPtr> received = result.items.value_or(QList<BillboardPtr>());
        QList<BillboardPtr> list = m_billboards.value();
        list.append(received);
        m_billboards = list;
        // The total comes from the newest reply and feeds the m_canLoadMore binding together with
        // the list.
        m_totalCount = result.total;
        // A further page that brings nothing would be asked for at every rebuild of the last cell.
        if (received.isEmpty() && held > 0 && held < result.total)
            m_pagingEnded = true;
        setLoading(false);
        co_return;
    }
    // A failed further page ends the paging, so that reaching the end of the list does not repeat
    // the failing request. A failed first page leaves the flag alone, and its retry gets past
    // canLoadMore().
    if (held > 0)
        m_pagingEnded = true;
    QPointer<BillboardsState> self(this);
    finish(result, [self] {
        if (self)
            self->startFetch();
    });
}

QCoro::Task<void> BillboardsState::search() {
    // The base search completes before the reset, so the fetch reads the search term as it stands
    // after that step.
    auto base = SearchActions::search();
    co_await std::move(base);
    reset();
    auto fetching = fetchBillboards();
    co_await std::move(fetching);
}

QCoro::Task<void> BillboardsState::refresh() {
    reset();
    startFetch();
    co_return;
}

QCoro::Task<void> BillboardsState::changeCategory(BillboardCategory category) {
    if (category == m_selectedCategory.value() || isLoading())
        co_return;
    // Set before the fetch, because requestFilters() reads the selected category when the request
    // is built.
    m_selectedCategory = category;
    reset();
    auto fetching = fetchBillboards();
    co_await std::move(fetching);
}

QCoro::Task<void> BillboardsState::applyFiltersAction(QList<BillboardFilter> filters) {
    setCustomFilters(filters);
    reset();
    auto fetching = fetchBillboards();
    co_await std::move(fetching);
}

void BillboardsState::setCustomFilters(const QList<BillboardFilter>& filters) { m_billboardFilters = filters; }

QCoro::Task<void> BillboardsState::removeFilter(BillboardFilter filter) {
    QList<BillboardFilter> filters = m_billboardFilters.value();
    // Removes the first equal filter only. One that is not in the list changes nothing, though the
    // ads are still loaded anew; when the last filter goes, the request falls back to the category
    // chip.
    const qsizetype at = filters.indexOf(filter);
    if (at >= 0)
        filters.removeAt(at);
    m_billboardFilters = filters;
    reset();
    auto fetching = fetchBillboards();
    co_await std::move(fetching);
}

QCoro::Task<void> BillboardsState::fetchCategories() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    if (m_categoriesState.isLoading())
        co_return;
    m_categoriesState.clearState();
    m_categoriesState.setLoading(true);
    BillboardsRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    ListLoadResult<BillboardCategory> result;
    if (repository) {
        auto fetching = repository->fetchCategories();
        result = co_await std::move(fetching);
    } else {
        result = ListLoadResult<BillboardCategory>::failure(QStringLiteral("Не удалить загрузить категории объявлений"));
    }
    // Only the lifetime is checked, not the generation: the categories do not depend on the query,
    // so a reset() during the wait does not make the reply outdated.
    if (!guard.alive())
        co_return;
    QPointer<BillboardsState> self(this);
    finishList(m_categoriesState, result, m_availableCategory, [self] {
        if (self)
            spawn(self, self->fetchCategories(), "BillboardsState::fetchCategories retry");
    });
}

QCoro::Task<void> BillboardsState::loadCities(bool favorites) {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    // Both lists share the one state: one load at a time.
    if (m_citiesState.isLoading())
        co_return;
    m_citiesState.clearState();
    m_citiesState.setLoading(true);
    CommonDataRepository* repository = m_c.commonData ? m_c.commonData() : nullptr;
    ListLoadResult<City> result;
    if (repository) {
        auto fetching = favorites ? repository->fetchFavoriteCities() : repository->fetchCities();
        result = co_await std::move(fetching);
    } else {
        result = ListLoadResult<City>::failure(favorites ? QStringLiteral("Не удалось загрузить список избранных городов")
                                                         : QStringLiteral("Не удалось загрузить список городов"));
    }
    if (!guard.alive())
        co_return;
    QPointer<BillboardsState> self(this);
    // The flag picks the property by reference, so a reply fills only the list it was asked for,
    // and the retry repeats the same choice.
    finishList(m_citiesState, result, favorites ? m_favoriteCities : m_cities, [self, favorites] {
        if (self)
            spawn(self, self->loadCities(favorites), "BillboardsState::loadCities retry");
    });
}

QCoro::Task<void> BillboardsState::fetchCities() { return loadCities(false); }

QCoro::Task<void> BillboardsState::fetchFavoriteCities() { return loadCities(true); }

void BillboardsState::reset() {
    PropertyBatch batch;
    ++m_generation;
    // The fetch being abandoned returns early when its reply arrives and does not touch the
    // loading flag, so the flag has to be cleared here or it would stay set. When no fetch is
    // running, the flag is left as it is.
    if (m_loadingGeneration) {
        m_loadingGeneration.reset();
        setLoading(false);
    }
    m_totalCount = std::nullopt;
    m_billboards = QList<BillboardPtr>();
    m_pagingEnded = false;
}

void BillboardsState::removeBillboard(const BillboardPtr& billboard) {
    removeById(m_billboards, m_totalCount, billboard);
}

bool BillboardsState::replaceBillboard(const BillboardPtr& billboard) { return replaceById(m_billboards, billboard); }

bool BillboardsState::addFavoriteCity(const City& city) {
    // The copy is changed and assigned back, since it is the assignment to the property that
    // notifies its bindings. A city already in the list causes no assignment.
    QList<City> favorites = m_favoriteCities.value();
    if (favorites.contains(city))
        return false;
    favorites.append(city);
    m_favoriteCities = favorites;
    return true;
}

void BillboardsState::dispose() {
    // The lifetime is not ended here. A page of ads still on its way is dropped through the
    // generation that reset() raises, while replies with categories or cities are still stored for
    // the next visit.
    disposeSearch();
    PropertyBatch batch;
    m_selectedCategory = baseBillboardCategoryAll();
    m_billboardFilters = QList<BillboardFilter>();
    reset();
}

void BillboardsState::forgetUser() { m_favoriteCities = QList<City>(); }

} // namespace zanth::billboards
