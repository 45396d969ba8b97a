#pragma once

#include "zanth_common/models/content/cms_events.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth {

class BaseCmsModel;
class CmsEventsRepository;

// The events the user liked, in order of arrival: the first page of the server's, then those
// liked since. The deck and the event page add and remove events as the user likes them.
class LikedActivitiesLocalState : public NetworkState {
    Q_OBJECT
public:
    using RepositoryLookup = std::function<CmsEventsRepository*()>;
    // The pool's own copy of an event, so the list shares its summary; none when it holds none.
    using PoolLookup = std::function<std::optional<BaseCmsActivity>(std::int64_t id)>;

    static constexpr int kPageSize = 50;

    LikedActivitiesLocalState(RepositoryLookup repository, CmsEventsFilter filter, PoolLookup pool = {},
                              QObject* parent = nullptr);

    const CmsEventsFilter& filter() const { return m_filter; }
    QList<BaseCmsActivity> likedActivities() const { return m_likedActivities; }
    QBindable<QList<BaseCmsActivity>> bindableLikedActivities() { return &m_likedActivities; }
    std::optional<int> expectedCount() const { return m_expectedCount; }
    bool canLoadMore() const { return m_canLoadMore; }
    QBindable<bool> bindableCanLoadMore() { return &m_canLoadMore; }

    // Starts the first page and returns.
    void initialize() { reload(); }
    // Empties the list and starts its first page again.
    void reload();
    QCoro::Task<void> loadMore();
    // Items of other kinds than events are ignored.
    void addActivity(const BaseCmsModel& item);
    void removeActivity(std::int64_t id);
    // The next user starts from nothing.
    void dispose();

    QString toString() const;

private:
    void handleResponse(const ListLoadResult<BaseCmsActivity>& result);

    RepositoryLookup m_repository;
    CmsEventsFilter m_filter;
    PoolLookup m_pool;
    Lifetime m_lifetime;
    QProperty<QList<BaseCmsActivity>> m_likedActivities;
    QProperty<std::optional<int>> m_expectedCount;
    QProperty<bool> m_canLoadMore{true};
};

} // namespace zanth
