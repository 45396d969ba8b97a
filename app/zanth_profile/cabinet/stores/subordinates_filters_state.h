#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_profile/cabinet/models/employee_filters.h"

#include <QCoroTask>
#include <QObject>
#include <QProperty>

#include <functional>

namespace zanth::profile {

class OrgStructureRepostitory;

// The filters of the manager's two lists and their editing cycle: the values the server offers,
// the applied set sent with every list request, and the set being edited in the sheet. Closing
// the sheet applies the edited set when it differs from the applied one.
class SubordinatesFiltersState : public QObject {
    Q_OBJECT
public:
    using LoadData = std::function<QCoro::Task<void>(bool refresh)>;

    SubordinatesFiltersState(OrgStructureRepostitory* repository, QObject* parent = nullptr);
    ~SubordinatesFiltersState() override;

    // The loading state of the offered values.
    NetworkState& filtersNetwork() { return *m_filtersNetwork; }
    const NetworkState& filtersNetwork() const { return *m_filtersNetwork; }

    // The list's reload; set by the page store before the first filter action.
    void setLoadData(LoadData load) { m_loadData = std::move(load); }

    FiltersData& filters() { return *m_filters; }
    // None until a set was applied.
    FiltersData* currentFilters() const { return m_currentFilters; }
    QBindable<FiltersData*> bindableCurrentFilters() { return &m_currentFilters; }
    FiltersData& selectedFilters() { return *m_selectedFilters.value(); }
    QBindable<FiltersData*> bindableSelectedFilters() { return &m_selectedFilters; }

    // The edited set becomes a copy of the applied one (when there is one).
    void onShowSelectFilters();
    // Removes the first item equal to `item` from the list of its kind in `set`, else appends it.
    static void triggerFilter(const AnyEmployeeFilter& item, FiltersData& set);
    // The edited set, when it differs from the applied one (or none was applied), becomes the
    // applied set and the list reloads from its first page.
    QCoro::Task<void> applyFilters();
    // Empties both sets and reloads.
    QCoro::Task<void> clearCurrentFilters();

Q_SIGNALS:
    void currentFiltersChanged();
    void selectedFiltersChanged();

protected:
    OrgStructureRepostitory* repository() const { return m_repository; }
    void setFilters(const FiltersLists& lists) { m_filters->assign(lists); }
    // Empties the offered, applied and edited values in place.
    void resetFilters();
    QCoro::Task<void> reload(bool refresh);

    Lifetime m_lifetime;

private:
    OrgStructureRepostitory* m_repository;
    NetworkState* m_filtersNetwork;
    LoadData m_loadData;
    FiltersData* m_filters;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SubordinatesFiltersState, FiltersData*, m_currentFilters, nullptr,
                                         &SubordinatesFiltersState::currentFiltersChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(SubordinatesFiltersState, FiltersData*, m_selectedFilters, nullptr,
                                         &SubordinatesFiltersState::selectedFiltersChanged)
};

} // namespace zanth::profile
