/*
 * Loads a complete, unpaged list and its offered filter values side by side, each with its own
 * number and network state. Replies are accepted only while the lifetime guard is alive and the
 * number is the latest. Filter actions of the base class return here through the load function set
 * in initialize(), and dispose() ends the lifetime before it empties everything.
 */
#include "subordinates_state_local.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_profile/cabinet/repository/org_structure_repostitory.h"

#include <QPointer>

namespace zanth::profile {

// Lower case makes logins that differ only in case one row: "ABC" and "abc" both give "abc". The
// guid is used unchanged, and a user with neither gets an empty key.
QString subordinateKey(const ZanthUser& user) {
    if (user.upn && !user.upn->isEmpty())
        return user.upn->toLower();
    return user.guid.value_or(QString());
}

SubordinatesStateLocal::SubordinatesStateLocal(OrgStructureRepostitory* repository, QObject* parent)
    : SubordinatesFiltersState(repository, parent), m_listNetwork(new NetworkState(this)),
      m_subordinates(new ListModel<ZanthUser, QString>(&subordinateKey, this)) {}

QCoro::Task<void> SubordinatesStateLocal::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    setLoadData([this](bool refresh) { return loadSubordinates(refresh); });
    // QCoro tasks start when called, so both requests are under way before the first wait;
    // awaiting each call directly would run them one after the other.
    auto filters = loadFilters();
    auto list = loadSubordinates();
    co_await std::move(filters);
    co_await std::move(list);
}

QCoro::Task<void> SubordinatesStateLocal::loadFilters() {
    const auto guard = m_lifetime.guard();
    OrgStructureRepostitory* repo = repository();
    if (!repo)
        co_return;
    // A retry or second call makes this number outdated, and the older reply then leaves the
    // offered values alone.
    const quint64 load = ++m_filtersLoad;
    filtersNetwork().clearState();
    filtersNetwork().setLoading(true);
    auto fetching = repo->fetchSubordinatesFilters();
    const LoadResult<FiltersLists> result = co_await std::move(fetching);
    if (!guard.alive() || load != m_filtersLoad)
        co_return;
    if (result.isSuccess())
        setFilters(result.data.value_or(FiltersLists()));
    QPointer<SubordinatesStateLocal> self(this);
    filtersNetwork().finish(result, [self] {
        if (self)
            spawn(self, self->loadFilters(), "SubordinatesStateLocal::loadFilters");
    });
}

QCoro::Task<void> SubordinatesStateLocal::loadSubordinates(bool) {
    const auto guard = m_lifetime.guard();
    OrgStructureRepostitory* repo = repository();
    if (!repo)
        co_return;
    const quint64 load = ++m_listLoad;
    m_listNetwork->clearState();
    m_listNetwork->setLoading(true);
    // The applied set may be null here, which is the case until a set was applied.
    auto fetching = repo->fetchSubordinates(currentFilters());
    const ListLoadResult<ZanthUser> result = co_await std::move(fetching);
    // A reload started meanwhile owns the list and its loading flag.
    if (!guard.alive() || load != m_listLoad)
        co_return;
    // The reply replaces the whole list; success without items empties it, while a failure keeps
    // the rows already shown.
    if (result.isSuccess())
        m_subordinates->setItems(result.items.value_or(QList<ZanthUser>()));
    QPointer<SubordinatesStateLocal> self(this);
    m_listNetwork->finish(result, [self] {
        if (self)
            spawn(self, self->loadSubordinates(), "SubordinatesStateLocal::loadSubordinates");
    });
}

void SubordinatesStateLocal::refresh() {
    // Emptied at once, so rows of the former state are not shown during the load. A filter reload
    // skips this step and keeps them until the reply.
    m_subordinates->setItems({});
    spawn(this, loadSubordinates(), "SubordinatesStateLocal::refresh");
}

void SubordinatesStateLocal::reset() {
    resetFilters();
    m_subordinates->setItems({});
}

QCoro::Task<void> SubordinatesStateLocal::dispose() {
    // Must come first: replies still on their way then fail the guard check and cannot refill the
    // list emptied below.
    m_lifetime.end();
    m_listNetwork->clearState();
    filtersNetwork().clearState();
    reset();
    co_return;
}

} // namespace zanth::profile
