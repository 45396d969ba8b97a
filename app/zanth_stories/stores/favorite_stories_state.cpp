/*
 * Pages the user's favourite stories in and switches a story's favourite mark, while the stories
 * themselves are held by StoriesState. loadFavorites asks the favourites service for a page, hands
 * the reply to StoriesState to merge, and keeps just the total here. The list, pageIndex and
 * canLoadMore are read back from StoriesState, so the marks it holds decide what this store shows
 * and which page comes next. A change of mark is sent to the service first and written to the
 * story when the reply agrees.
 */
#include "favorite_stories_state.h"

#include "stories_state.h"

#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_common/utils/async/min_duration.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_stories/repository/cms_stories_repository.h"

#include <QStringList>

namespace zanth::stories {

// The collaborators are lookups, called again at each use, so no pointer is kept between calls; a
// missing lookup and one that returns null are treated alike.
FavoriteStoriesState::FavoriteStoriesState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)) {}

QList<CmsStory> FavoriteStoriesState::favoriteStories() const {
    StoriesState* stories = m_c.stories ? m_c.stories() : nullptr;
    return stories ? stories->favoriteStories() : QList<CmsStory>();
}

// The division rounds down: 60 held ask for page 2, and 45 ask for page 1 again, whose stories
// already held are merged by id, not added twice.
int FavoriteStoriesState::pageIndex() const {
    // Asked in pages of 30, so held ÷ 30 is the next page: held ÷ 10 would skip two pages of 30.
    return int(favoriteStories().size() / CmsFavoritesRepository::kPageSize);
}

// False until a first reply has set the total, since 0 < 0 fails, so the first page has to come
// from initialize, loadFavorites or refresh.
bool FavoriteStoriesState::canLoadMore() const {
    return favoriteStories().size() < m_totalCount.value();
}

QCoro::Task<void> FavoriteStoriesState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    auto loading = loadFavorites();
    co_await std::move(loading);
}

QCoro::Task<void> FavoriteStoriesState::loadFavorites() {
    if (isLoading())
        co_return;
    CmsFavoritesRepository* favorites = m_c.favorites ? m_c.favorites() : nullptr;
    StoriesState* stories = m_c.stories ? m_c.stories() : nullptr;
    if (!favorites || !stories)
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    clearError();
    auto loading = favorites->loadStories(pageIndex());
    const ListLoadResult<CmsStory> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    // With true the page is merged but not counted towards the current filter of StoriesState,
    // whose own paging would otherwise skip stories. The total is kept below for canLoadMore.
    stories->handleLoadStoriesResponse(result, true);
    if (result.isSuccess())
        m_totalCount = int(result.total);
    setLoading(false);
}

QCoro::Task<void> FavoriteStoriesState::refresh() {
    auto refreshing = withMinDuration<void>(
        [this]() -> QCoro::Task<void> {
            // Both resets come before the load: pageIndex is computed from the marked stories, and
            // the load has to start from the first page.
            m_totalCount = 0;
            if (StoriesState* stories = m_c.stories ? m_c.stories() : nullptr)
                stories->favoritesRefresh();
            auto loading = loadFavorites();
            co_await std::move(loading);
        },
        std::chrono::milliseconds(300));
    co_await std::move(refreshing);
}

QCoro::Task<void> FavoriteStoriesState::change(CmsStory story, bool favourite) {
    CmsStoriesRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    if (!repository)
        co_return;
    const auto guard = m_lifetime.guard();
    m_isChanging = true;
    clearError();
    auto request = favourite ? repository->setFavorite(story.id, CmsContentType::stories)
                             : repository->unsetFavorite(story.id, CmsContentType::stories);
    const LoadResult<bool> result = co_await std::move(request);
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data) {
        // The summary is shared by the copies of a story, so the mark is written once; handing the
        // story to updateStories then also adds it if it was not held.
        story.summary->setIsFavourite(favourite);
        if (StoriesState* stories = m_c.stories ? m_c.stories() : nullptr)
            stories->updateStories({story});
    } else if (result.noConnection) {
        // The story and the wanted mark are captured by value, so a retry repeats the same change
        // whatever the mark is by then.
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, story, favourite] {
            if (guard.alive())
                spawn(this, change(story, favourite), "FavoriteStoriesState::change");
        }));
    } else if (!result.isSuccess()) {
        AppException failure;
        failure.message = result.errorMessage();
        failure.show = false;
        EventBus::instance().post(failure);
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
    m_isChanging = false;
}

QCoro::Task<void> FavoriteStoriesState::makeStoryFavorite(CmsStory story) {
    return change(std::move(story), true);
}

QCoro::Task<void> FavoriteStoriesState::removeStory(CmsStory story) {
    return change(std::move(story), false);
}

QCoro::Task<void> FavoriteStoriesState::dispose() {
    m_lifetime.end();
    setLoading(false);
    m_isChanging = false;
    co_return;
}

QString FavoriteStoriesState::toString() const {
    QStringList ids;
    for (const CmsStory& story : favoriteStories())
        ids << QString::number(story.id);
    return QStringList{
        QStringLiteral("totalCount: ") + QString::number(m_totalCount.value()),
        QStringLiteral("isChanging: ") + (m_isChanging.value() ? QStringLiteral("true") : QStringLiteral("false")),
        QStringLiteral("pageIndex: ") + QString::number(pageIndex()),
        QStringLiteral("favoriteStories: [") + ids.join(QStringLiteral(", ")) + QLatin1Char(']'),
        QStringLiteral("canLoadMore: ") + (canLoadMore() ? QStringLiteral("true") : QStringLiteral("false")),
    }.join(QLatin1Char('\n'));
}

} // namespace zanth::stories
