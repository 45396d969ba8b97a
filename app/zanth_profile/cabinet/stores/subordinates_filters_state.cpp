/*
 * Keeps three filter sets apart: the offered values, the applied set and a working copy for
 * editing. Opening the editor copies applied to edited, triggerFilter() changes a set in place,
 * and applyFilters() copies edited back to applied and reloads through the function given to
 * setLoadData(). Applied and edited never share an object, so unfinished edits do not leak into
 * requests.
 */
#include "subordinates_filters_state.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth::profile {

namespace {

// Works on a copy and hands the whole list back. An item switched off and on again moves to the
// end: [A, B] becomes [B], then [B, A].
template <typename Item> void toggle(ListModel<Item, QString>& list, const Item& item) {
    QList<Item> items = list.items();
    const qsizetype at = items.indexOf(item);
    if (at >= 0)
        items.removeAt(at);
    else
        items.append(item);
    list.setItems(std::move(items));
}

} // namespace

SubordinatesFiltersState::SubordinatesFiltersState(OrgStructureRepostitory* repository, QObject* parent)
    : QObject(parent), m_repository(repository), m_filtersNetwork(new NetworkState(this)),
      m_filters(new FiltersData(this)) {
    reserveBindingStorage(this, m_currentFilters, m_selectedFilters);
    // The edited set exists from construction on, as selectedFilters() dereferences it without a
    // check.
    m_selectedFilters = new FiltersData(this);
}

SubordinatesFiltersState::~SubordinatesFiltersState() = default;

void SubordinatesFiltersState::onShowSelectFilters() {
    FiltersData* applied = m_currentFilters;
    if (!applied)
        return;
    FiltersData* previous = m_selectedFilters;
    // The property moves to the new set before the old one is released, and deleteLater() keeps
    // the old one valid for code still using it in this event loop turn.
    m_selectedFilters = new FiltersData(applied->lists(), this);
    previous->deleteLater();
}

void SubordinatesFiltersState::triggerFilter(const AnyEmployeeFilter& item, FiltersData& set) {
    std::visit(
        [&set](const auto& value) {
            using Item = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Item, StatusFilter>)
                toggle(set.statuses(), value);
            else if constexpr (std::is_same_v<Item, PositionFilter>)
                toggle(set.positions(), value);
            else
                toggle(set.departments(), value);
        },
        item);
}

QCoro::Task<void> SubordinatesFiltersState::applyFilters() {
    FiltersData* applied = m_currentFilters;
    FiltersData* edited = m_selectedFilters;
    // While nothing was applied yet, even an empty edited set passes this check, becomes the
    // applied set and causes a reload.
    if (applied && applied->sameAs(*edited))
        co_return;
    m_currentFilters = new FiltersData(edited->lists(), this);
    if (applied)
        applied->deleteLater();
    auto loading = reload(true);
    co_await std::move(loading);
}

QCoro::Task<void> SubordinatesFiltersState::clearCurrentFilters() {
    // Cleared in place: the pointers stay the same, so neither change signal of the two properties
    // fires for it. A set that was never applied stays null.
    if (FiltersData* applied = m_currentFilters)
        applied->clear();
    m_selectedFilters.value()->clear();
    auto loading = reload(true);
    co_await std::move(loading);
}

void SubordinatesFiltersState::resetFilters() {
    m_filters->clear();
    if (FiltersData* applied = m_currentFilters)
        applied->clear();
    m_selectedFilters.value()->clear();
}

QCoro::Task<void> SubordinatesFiltersState::reload(bool refresh) {
    // Without a load function the filter actions still change the sets but fetch nothing.
    if (!m_loadData)
        co_return;
    auto loading = m_loadData(refresh);
    co_await std::move(loading);
}

} // namespace zanth::profile
