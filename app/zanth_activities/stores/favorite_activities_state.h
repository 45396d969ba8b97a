#pragma once

#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <chrono>
#include <functional>

namespace zanth {

class ActivitiesState;
class CmsFavoritesRepository;

// The events the user marked as favourites, for the favourites page. It keeps no list of its own:
// the events go into the poster's pool, and its list is the pool's favourite events.
class FavoriteActivitiesState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        std::function<CmsFavoritesRepository*()> repository;
        std::function<ActivitiesState*()> activities;
    };

    static constexpr int kPageSize = 30;
    static constexpr std::chrono::milliseconds kMinRefreshDuration{300};

    explicit FavoriteActivitiesState(Collaborators collaborators, QObject* parent = nullptr);

    int totalCount() const { return m_totalCount; }
    QBindable<int> bindableTotalCount() { return &m_totalCount; }
    // The pool's favourite events, in pool order.
    QList<BaseCmsActivity> activities() const;
    // The next page of this store's own: what its loads delivered, by 30. Favourites other loads
    // brought into the pool are not counted, so no page is skipped.
    int pageIndex() const { return m_delivered / kPageSize; }
    bool canLoadMore() const { return m_delivered < m_totalCount.value(); }

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadFavorites(bool isInitialLoad = false);
    QCoro::Task<void> refresh();
    void dispose();

    QString toString() const;

private:
    ActivitiesState* activitiesState() const;

    Collaborators m_c;
    Lifetime m_lifetime;
    int m_delivered = 0;
    QProperty<int> m_totalCount{0};
};

} // namespace zanth
