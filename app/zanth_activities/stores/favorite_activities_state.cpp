/*
 * Feeds the favourites page from the poster's pool: fetchPage() passes each loaded page to the
 * pool, and activities() reads the favourites back from there. The pool is looked up anew on each
 * use, and without one the list is empty.
 */
#include "favorite_activities_state.h"

#include "activities_state.h"

#include "zanth_common/services/repositories/cms_repositories.h"

namespace zanth {

FavoriteActivitiesState::FavoriteActivitiesState(Collaborators collaborators, QObject* parent)
    : FavoriteContentState(parent), m_c(std::move(collaborators)) {}

ActivitiesState* FavoriteActivitiesState::activitiesState() const {
    return m_c.activities ? m_c.activities() : nullptr;
}

QList<BaseCmsActivity> FavoriteActivitiesState::activities() const {
    ActivitiesState* pool = activitiesState();
    return pool ? pool->favoriteActivities() : QList<BaseCmsActivity>();
}

bool FavoriteActivitiesState::canLoad() const {
    // Both the repository and the pool must be there, since a loaded page would have nowhere to go
    // without the pool. An empty lookup is tested before it is called, as calling an empty
    // std::function throws.
    return m_c.repository && m_c.repository() && activitiesState();
}

QCoro::Task<FavoriteContentState::Page> FavoriteActivitiesState::fetchPage(int page) {
    CmsFavoritesRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    if (!repository)
        co_return Page{};
    auto loading = repository->loadActivities(page);
    auto reading = pageOf<BaseCmsActivity>(std::move(loading), [this](const ListLoadResult<BaseCmsActivity>& result,
                                                              std::function<void()> retry) {
        // The pool is looked up when the answer arrives, not held across the wait; if it is gone
        // by then, the answer is not stored.
        if (ActivitiesState* pool = activitiesState())
            pool->handleLoadActivitiesResponse(result, true, std::move(retry));
    });
    co_return co_await std::move(reading);
}

void FavoriteActivitiesState::clearSharedMarks() {
    if (ActivitiesState* pool = activitiesState())
        pool->favoritesRefresh();
}

QString FavoriteActivitiesState::toString() const {
    QStringList ids;
    for (const BaseCmsActivity& item : activities())
        ids << QString::number(item.id);
    return describe(QStringLiteral("activities"), ids);
}

} // namespace zanth
