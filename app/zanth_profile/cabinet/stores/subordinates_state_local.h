#pragma once

#include "subordinates_filters_state.h"

#include "zanth_common/models/user/zanth_user.h"

namespace zanth::profile {

// The team page's store: the whole list of the manager's subordinates under the applied filters.
class SubordinatesStateLocal : public SubordinatesFiltersState {
    Q_OBJECT
public:
    explicit SubordinatesStateLocal(OrgStructureRepostitory* repository, QObject* parent = nullptr);

    // The loading state of the list.
    NetworkState& listNetwork() { return *m_listNetwork; }

    // Keyed by login: a changed employee is one changed row.
    ListModel<ZanthUser, QString>& subordinates() { return *m_subordinates; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadFilters();
    // `refresh` only fits the shared reload's shape: every load fetches the whole list.
    QCoro::Task<void> loadSubordinates(bool refresh = false);
    // Empties the list and reloads it.
    void refresh();
    void reset();
    QCoro::Task<void> dispose();

private:
    NetworkState* m_listNetwork;
    ListModel<ZanthUser, QString>* m_subordinates;
    // Each list load's number: the reply of a load started before the latest one is dropped.
    quint64 m_listLoad = 0;
    quint64 m_filtersLoad = 0;
};

// A row's key: the login, else the guid.
QString subordinateKey(const ZanthUser& user);

} // namespace zanth::profile
