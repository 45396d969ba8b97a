/*
 * Keeps the list of liked events, filled in two ways: loadMore() fetches pages from the
 * repository, while addActivity() and removeActivity() apply single likes and unlikes as the swipe
 * deck reports them. List and expected count change together, because canLoadMore is computed from
 * both. A load that outlives dispose() is dropped by its lifetime guard.
 */
#include "liked_activities_local_state.h"

#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/cms_events_repository.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth {

LikedActivitiesLocalState::LikedActivitiesLocalState(RepositoryLookup repository, CmsEventsFilter filter,
                                                     PoolLookup pool, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)), m_filter(std::move(filter)),
      m_pool(std::move(pool)) {
    // Recomputed by Qt when the list or the expected count changes; a direct assignment to
    // m_canLoadMore would end that. It is true until a first count is known.
    m_canLoadMore.setBinding([this] {
        const std::optional<int> expected = m_expectedCount.value();
        return !expected || m_likedActivities.value().size() < *expected;
    });
}

void LikedActivitiesLocalState::reload() {
    {
        PropertyBatch batch;
        m_expectedCount = std::nullopt;
        m_likedActivities = QList<BaseCmsActivity>();
    }
    spawn(this, loadMore(), "LikedActivitiesLocalState::loadMore");
}

QCoro::Task<void> LikedActivitiesLocalState::loadMore() {
    // A load already running keeps its page; a second one would request the same page again.
    if (isLoading())
        co_return;
    CmsEventsRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    const qsizetype held = m_likedActivities.value().size();
    // 0 events held ask for page 0, 50 held with a page size of 50 for page 1.
    const int page = held == 0 ? 0 : int(held / kPageSize);
    auto loading = repository->loadCmsEvents(m_filter, page, kPageSize);
    const ListLoadResult<BaseCmsActivity> result = co_await std::move(loading);
    // After dispose() the answer belongs to the previous user's list and must not reach the new
    // one, nor clear a newer load's flag.
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    handleResponse(result);
    setLoading(false);
}

void LikedActivitiesLocalState::handleResponse(const ListLoadResult<BaseCmsActivity>& result) {
    clearError();
    if (result.isSuccess()) {
        const QList<BaseCmsActivity> received = result.items.value_or(QList<BaseCmsActivity>());
        QList<BaseCmsActivity> list = m_likedActivities.value();
        for (const BaseCmsActivity& activity : received) {
            // An event can already be here because addActivity() put it in before its page was
            // loaded; the entry in place wins.
            const bool listed = std::any_of(list.begin(), list.end(),
                                            [&](const BaseCmsActivity& a) { return a.id == activity.id; });
            if (listed)
                continue;
            // The pool's copy is preferred, as it may carry changes the answer does not have.
            const std::optional<BaseCmsActivity> pooled = m_pool ? m_pool(activity.id) : std::nullopt;
            list.push_back(pooled ? *pooled : activity);
        }
        m_expectedCount = int(received.size());
        m_likedActivities = list;
        return;
    }
    if (result.noConnection) {
        // A lost connection leaves the error empty and posts a retry, which does nothing once the
        // guard has ended.
        const auto guard = m_lifetime.guard();
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard] {
            if (guard.alive())
                spawn(this, loadMore(), "LikedActivitiesLocalState::loadMore");
        }));
        return;
    }
    setError(result.errorMessage());
}

void LikedActivitiesLocalState::addActivity(const BaseCmsModel& item) {
    // Items of another type are ignored, and the expected count stays as it was.
    const auto* activity = dynamic_cast<const BaseCmsActivity*>(&item);
    if (!activity)
        return;
    PropertyBatch batch;
    QList<BaseCmsActivity> list = m_likedActivities.value();
    list.push_back(*activity);
    m_likedActivities = list;
    // A missing count is taken as 0, so the first event added gives 1. Raising it with the list
    // keeps the gap between them: 5 of 5 becomes 6 of 6.
    m_expectedCount = m_expectedCount.value().value_or(0) + 1;
}

void LikedActivitiesLocalState::removeActivity(std::int64_t id) {
    PropertyBatch batch;
    QList<BaseCmsActivity> list = m_likedActivities.value();
    list.removeIf([id](const BaseCmsActivity& a) { return a.id == id; });
    m_likedActivities = list;
    if (const std::optional<int> expected = m_expectedCount.value())
        m_expectedCount = std::max(0, *expected - 1);
}

void LikedActivitiesLocalState::dispose() {
    // Guards taken so far end here, and the restart gives later loads a fresh lifetime.
    m_lifetime.end();
    m_lifetime.restart();
    PropertyBatch batch;
    // The dropped load will not reset this flag itself, and while it is set loadMore() returns at
    // once.
    setLoading(false);
    clearError();
    m_expectedCount = std::nullopt;
    m_likedActivities = QList<BaseCmsActivity>();
}

QString LikedActivitiesLocalState::toString() const {
    QStringList ids;
    for (const BaseCmsActivity& activity : m_likedActivities.value())
        ids << QString::number(activity.id);
    const std::optional<int> expected = m_expectedCount.value();
    return QStringList{
        QStringLiteral("likedActivities: [") + ids.join(QStringLiteral(", ")) + QLatin1Char(']'),
        QStringLiteral("expectedCount: ") + (expected ? QString::number(*expected) : QStringLiteral("null")),
        QStringLiteral("canLoadMore: ") +
            (m_canLoadMore.value() ? QStringLiteral("true") : QStringLiteral("false")),
    }
        .join(QLatin1Char('\n'));
}

} // namespace zanth
