/*
 * Keeps one event and carries its likes, views and favourites to the repository. The event comes
 * from the poster's pool when it is there, else from a request by id. Each action copies the
 * event, waits for the answer and on success alone writes the shared summary, then puts the event
 * back into the pool. A guard taken before these waits stops work on a store that has ended. The
 * like state is a separate object, rebuilt at setup and after each successful load.
 */
#include "activity_state.h"

#include "activities_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/cms_events_repository.h"
#include "zanth_common/ui/components/content/like_state_local.h"
#include "zanth_common/utils/async/spawn.h"

#include <memory>

namespace zanth {

ActivityState::ActivityState(Collaborators collaborators, std::int64_t id, bool lazy, QObject* parent)
    : NetworkState(parent), m_collaborators(std::move(collaborators)), m_id(id), m_lazy(lazy) {}

ActivityState::~ActivityState() {
    // Ended first, so that work still waiting finds its guard dead. The current like state is
    // deleted by hand; the ones before it went through deleteLater().
    m_lifetime.end();
    delete m_likeState.value();
}

QCoro::Task<void> ActivityState::initialize() {
    const auto guard = m_lifetime.guard();
    ActivitiesState* activities = m_collaborators.activities ? m_collaborators.activities() : nullptr;
    const std::optional<BaseCmsActivity> pooled = activities ? activities->pooled(m_id) : std::nullopt;
    if (!pooled) {
        auto loading = loadActivityById(m_id);
        co_await std::move(loading);
        if (!guard.alive())
            co_return;
    } else {
        m_activity = pooled;
        // The page shows the pooled copy at once; the fresh one takes its place when it comes.
        if (m_lazy)
            spawn(this, loadActivityById(m_id), "ActivityState::loadActivityById");
    }
    // Needed for the pooled copy and after a failed load, where the request built no like state;
    // without an event it starts at 0 and not liked.
    likeStateInit();
    // Has to come after m_activity is set, since without an event it returns at once.
    spawn(this, markAsViewed(), "ActivityState::markAsViewed");
    setLoading(false);
}

QCoro::Task<void> ActivityState::loadActivityById(std::int64_t id) {
    const auto guard = m_lifetime.guard();
    CmsEventsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!repository)
        co_return;
    setLoading(true);
    auto fetching = repository->fetchEventById(id);
    const LoadResult<std::optional<BaseCmsActivity>> result = co_await std::move(fetching);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        if (result.data && *result.data) {
            const BaseCmsActivity& fresh = **result.data;
            ActivitiesState* activities = m_collaborators.activities ? m_collaborators.activities() : nullptr;
            if (activities) {
                // The pool takes the fresh event first, so that the merged copy can be read back
                // from it.
                activities->updateActivity(fresh);
                // The pool's copy keeps the pictures of the one it replaced.
                m_activity = activities->pooled(fresh.id).value_or(fresh);
            } else {
                m_activity = fresh;
            }
        }
        likeStateInit();
    } else if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, id] {
            if (guard.alive())
                spawn(this, loadActivityById(id), "ActivityState::loadActivityById");
        }));
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
    // Reached on success, error and lost connection alike, so the page does not keep loading while
    // a retry waits.
    setLoading(false);
}

void ActivityState::likeStateInit() {
    const std::optional<BaseCmsActivity> current = m_activity.value();
    const auto guard = m_lifetime.guard();
    // Not a coroutine itself: it hands on the task of likeTrigger(), which uses no capture of this
    // lambda, so the task may outlive it.
    auto trigger = [this, guard]() -> QCoro::Task<BaseLoadResult> {
        if (!guard.alive()) {
            BaseLoadResult gone;
            gone.error = kNoActivityLikeText;
            return [](BaseLoadResult r) -> QCoro::Task<BaseLoadResult> { co_return r; }(gone);
        }
        return likeTrigger();
    };
    LikeStateLocal* previous = m_likeState.value();
    // One trigger serves for like and unlike, because likeTrigger() picks the direction from the
    // event itself.
    m_likeState = new LikeStateLocal(current ? current->likesCount() : 0, current && current->isLiked(), trigger,
                                     trigger);
    // The old state goes after the new one is in place, and through the event loop, since one of
    // its own calls may still be running.
    if (previous)
        previous->deleteLater();
}

QCoro::Task<BaseLoadResult> ActivityState::likeTrigger() {
    const auto guard = m_lifetime.guard();
    clearError();
    std::optional<BaseCmsActivity> current = m_activity.value();
    CmsEventsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!current || !repository) {
        BaseLoadResult refused;
        refused.error = kNoActivityLikeText;
        co_return refused;
    }
    // The copy fixes which event is meant, as m_activity may be replaced during the wait; it
    // shares its summary, so writes still reach the other copies.
    const BaseCmsActivity event = *current;
    // The summary changes only after the answer, so here it still tells the state before this
    // request: a liked event is sent as unsetLike.
    auto sending = event.isLiked() ? repository->unsetLike(event.id, event.contentType)
                                   : repository->setLike(event.id, event.contentType);
    const LoadResult<bool> result = co_await std::move(sending);
    // The answer goes back to the caller even when the store has ended, but no member is touched.
    if (!guard.alive())
        co_return static_cast<const BaseLoadResult&>(result);
    if (result.isSuccess()) {
        // Takes the count and flag from the like state as they stand after the answer; a failure
        // leaves the summary as it was.
        if (LikeStateLocal* like = m_likeState.value()) {
            event.summary->setLikesCount(like->count());
            event.summary->setIsLiked(like->isLiked());
        }
        writeBack(event);
        addOrRemoveLiked(event);
    }
    co_return static_cast<const BaseLoadResult&>(result);
}

void ActivityState::addOrRemoveLiked(const BaseCmsActivity& activity) {
    ActivitiesState* activities = m_collaborators.activities ? m_collaborators.activities() : nullptr;
    if (!activities)
        return;
    const CardSwiperItem item = std::make_shared<const BaseCmsActivity>(activity);
    if (activity.isLiked())
        activities->activitiesSwiperState().removeItemSwiped(item);
    else
        activities->activitiesSwiperState().addItemSwiped(item);
}

void ActivityState::writeBack(const BaseCmsActivity& activity) {
    if (ActivitiesState* activities = m_collaborators.activities ? m_collaborators.activities() : nullptr)
        activities->updateActivity(activity);
    // The summary is shared with the copy held here, which so shows the change already; the
    // screens follow the summary's own values rather than a new copy of the event.
}

QCoro::Task<void> ActivityState::markAsViewed() {
    const auto guard = m_lifetime.guard();
    const std::optional<BaseCmsActivity> current = m_activity.value();
    CmsEventsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!current || current->isViewed() || !repository)
        co_return;
    const BaseCmsActivity event = *current;
    auto sending = repository->setViewed(event.id, event.contentType);
    const LoadResult<bool> result = co_await std::move(sending);
    if (!guard.alive() || !result.isSuccess())
        co_return;
    event.summary->setIsViewed(true);
    // Counted here without a reload, so 41 views become 42.
    event.summary->setViewsCount(event.viewsCount() + 1);
    writeBack(event);
}

QCoro::Task<void> ActivityState::toggleFavorite() {
    const std::optional<BaseCmsActivity> current = m_activity.value();
    if (!current)
        co_return;
    if (current->summary->isFavourite()) {
        auto removing = removeFavorite();
        co_await std::move(removing);
    } else {
        auto making = makeFavorite();
        co_await std::move(making);
    }
}

QCoro::Task<void> ActivityState::makeFavorite() {
    const auto guard = m_lifetime.guard();
    const std::optional<BaseCmsActivity> current = m_activity.value();
    CmsEventsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!current || !repository)
        co_return;
    // Set after the checks above, because those return without passing the line that clears it.
    m_isChanging = true;
    clearError();
    const BaseCmsActivity event = *current;
    auto sending = repository->setFavorite(event.id, event.contentType);
    const LoadResult<bool> result = co_await std::move(sending);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        event.summary->setIsFavourite(true);
        writeBack(event);
    } else {
        // The message goes to the bus with show off, while the store's own error stays clear.
        AppException failure;
        failure.message = kMakeFavoriteFailure;
        failure.show = false;
        EventBus::instance().post(failure);
    }
    m_isChanging = false;
}

QCoro::Task<void> ActivityState::removeFavorite() {
    const auto guard = m_lifetime.guard();
    // Set before the checks, unlike in makeFavorite(), as a missing event or repository still
    // reaches the clearing line at the end.
    m_isChanging = true;
    const std::optional<BaseCmsActivity> current = m_activity.value();
    CmsEventsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (current && repository) {
        clearError();
        const BaseCmsActivity event = *current;
        auto sending = repository->unsetFavorite(event.id, event.contentType);
        const LoadResult<bool> result = co_await std::move(sending);
        if (!guard.alive())
            co_return;
        if (result.isSuccess()) {
            event.summary->setIsFavourite(false);
            writeBack(event);
        } else {
            AppException failure;
            failure.message = kRemoveFavoriteFailure;
            failure.show = false;
            EventBus::instance().post(failure);
        }
    }
    m_isChanging = false;
}

} // namespace zanth
