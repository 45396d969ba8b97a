#include "favorite_activities_state.h"

#include "activities_state.h"

#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/min_duration.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth {

FavoriteActivitiesState::FavoriteActivitiesState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)) {}

ActivitiesState* FavoriteActivitiesState::activitiesState() const {
    return m_c.activities ? m_c.activities() : nullptr;
}

QList<BaseCmsActivity> FavoriteActivitiesState::activities() const {
    ActivitiesState* pool = activitiesState();
    return pool ? pool->favoriteActivities() : QList<BaseCmsActivity>();
}

QCoro::Task<void> FavoriteActivitiesState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    auto loading = loadFavorites(true);
    co_await std::move(loading);
}

QCoro::Task<void> FavoriteActivitiesState::loadFavorites(bool isInitialLoad) {
    if (isLoading() || (!canLoadMore() && !isInitialLoad))
        co_return;
    CmsFavoritesRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    if (!repository || !activitiesState())
        co_return;
    const auto guard = m_lifetime.guard();
    // A first load starts the counting again: the pool may have been emptied since.
    if (isInitialLoad)
        m_delivered = 0;
    {
        PropertyBatch batch;
        setLoading(true);
        clearError();
    }
    auto loading = repository->loadActivities(pageIndex());
    const ListLoadResult<BaseCmsActivity> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    ActivitiesState* pool = activitiesState();
    PropertyBatch batch;
    if (pool)
        pool->handleLoadActivitiesResponse(result, true, [this, guard] {
            if (guard.alive())
                spawn(this, loadFavorites(true), "FavoriteActivitiesState::loadFavorites");
        });
    if (result.isSuccess()) {
        m_delivered += int(result.items ? result.items->size() : 0);
        m_totalCount = int(std::max<std::int64_t>(0, result.total));
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
    setLoading(false);
}

QCoro::Task<void> FavoriteActivitiesState::refresh() {
    const auto guard = m_lifetime.guard();
    auto refreshing = withMinDuration<void>(
        [this, guard]() -> QCoro::Task<void> {
            if (!guard.alive())
                co_return;
            m_totalCount = 0;
            m_delivered = 0;
            if (ActivitiesState* pool = activitiesState())
                pool->favoritesRefresh();
            auto loading = loadFavorites(true);
            co_await std::move(loading);
        },
        kMinRefreshDuration);
    co_await std::move(refreshing);
}

void FavoriteActivitiesState::dispose() {
    m_lifetime.end();
    m_lifetime.restart();
    m_delivered = 0;
    PropertyBatch batch;
    setLoading(false);
    m_totalCount = 0;
}

QString FavoriteActivitiesState::toString() const {
    QStringList ids;
    for (const BaseCmsActivity& activity : activities())
        ids << QString::number(activity.id);
    return QStringList{
        QStringLiteral("totalCount: ") + QString::number(m_totalCount.value()),
        QStringLiteral("activities: [") + ids.join(QStringLiteral(", ")) + QLatin1Char(']'),
        QStringLiteral("pageIndex: ") + QString::number(pageIndex()),
        QStringLiteral("canLoadMore: ") + (canLoadMore() ? QStringLiteral("true") : QStringLiteral("false")),
    }
        .join(QLatin1Char('\n'));
}

} // namespace zanth
