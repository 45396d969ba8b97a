/*
 * Holds the open news item and carries its viewed, like and favourite marks to the service and to
 * the other stores. A like is shown at once and taken back on failure, while viewed and favourite
 * are marked after the service has agreed. The marks are written through the item's summary
 * pointer, and NewsState is then told the id so that its lists follow. Each request runs under a
 * guard, which reset invalidates.
 */
#include "news_item_state.h"

#include "appeals_state.h"
#include "favorite_news_state.h"
#include "news_state.h"

#include "zanth_common/services/event_bus.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_news/repository/cms_news_repository.h"

namespace zanth::news {

NewsItemState::NewsItemState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)) {}

bool NewsItemState::isFavorite() const {
    const auto& news = m_currentNews.value();
    // False also when no item is open.
    return news && news->summary->isFavourite();
}

bool NewsItemState::canHaveComments() const {
    const auto& news = m_currentNews.value();
    return news && news->canHaveComments;
}

QCoro::Task<void> NewsItemState::setCurrentNews(std::optional<CmsNews> news) {
    // Set before any request, so the page has its item without waiting for the service; an empty
    // value closes the current item.
    m_currentNews = news;
    CmsNewsRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    // An item already viewed is not reported again, which keeps its view count from rising at each
    // opening.
    if (!news || news->summary->isViewed() || !repository)
        co_return;
    const auto guard = m_lifetime.guard();
    auto marking = repository->setViewed(news->id);
    const LoadResult<bool> result = co_await std::move(marking);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        news->summary->setIsViewed(true);
        // Counted here instead of reloading the item: 41 views become 42.
        news->summary->setViewsCount(news->summary->viewsCount() + 1);
        if (AppealsState* appeals = m_c.appeals ? m_c.appeals() : nullptr)
            appeals->removeAppealsItem(*news);
        if (NewsState* lists = m_c.news ? m_c.news() : nullptr)
            lists->setViewed(news->id);
    } else if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, news] {
            if (guard.alive())
                spawn(this, setCurrentNews(news), "NewsItemState::setCurrentNews");
        }));
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
}

QCoro::Task<void> NewsItemState::triggerLike() {
    const std::optional<CmsNews> current = m_currentNews.value();
    CmsNewsRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    if (!current || !repository)
        co_return;
    const auto guard = m_lifetime.guard();
    clearError();
    const bool like = !current->summary->isLiked();
    // Held apart from m_currentNews, so that an undo reaches the item that was liked even if
    // another one has been opened during the request.
    const auto summary = current->summary;
    const auto apply = [this, summary, id = current->id](bool value) {
        // The count moves only when the mark does, so applying the same value twice counts once.
        // From 7 likes, apply(true) gives 8 and a later apply(false) gives 7 again.
        if (summary->isLiked() != value) {
            summary->setIsLiked(value);
            summary->setLikesCount(summary->likesCount() + (value ? 1 : -1));
        }
        // Copies that already carry the mark are left alone: the item's own list is not counted twice.
        if (NewsState* lists = m_c.news ? m_c.news() : nullptr)
            lists->setLike(id, value);
    };
    apply(like);
    auto request = like ? repository->setLike(current->id) : repository->unsetLike(current->id);
    const LoadResult<bool> result = co_await std::move(request);
    if (!guard.alive() || result.isSuccess())
        co_return;
    if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard] {
            if (guard.alive())
                spawn(this, triggerLike(), "NewsItemState::triggerLike");
        }));
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
    // Reached on every failure, a lost connection included. A retry run after this reads the
    // restored mark and so asks for the same change again, not its opposite.
    apply(!like);
}

QCoro::Task<void> NewsItemState::triggerFavorite() {
    const std::optional<CmsNews> current = m_currentNews.value();
    FavoriteNewsState* favorites = m_c.favorites ? m_c.favorites() : nullptr;
    if (!current || !favorites)
        co_return;
    const auto guard = m_lifetime.guard();
    const bool favourite = !current->summary->isFavourite();
    auto request = favourite ? favorites->makeNewsFavorite(current->id) : favorites->removeNews(current->id);
    // Unlike a like, nothing is shown beforehand, so there is nothing to undo if the change fails.
    const bool done = co_await std::move(request);
    // A failed change leaves the mark as it was; the favourites store reports the failure.
    if (!guard.alive() || !done)
        co_return;
    // Written to the item taken before the wait, which need not be the current one any more.
    current->summary->setIsFavourite(favourite);
    if (NewsState* lists = m_c.news ? m_c.news() : nullptr)
        lists->makeFavorite(current->id, favourite);
}

void NewsItemState::reset() {
    // Ending the lifetime stops requests still waiting from writing to the cleared store; the
    // restart lets the next item's requests run.
    m_lifetime.end();
    m_lifetime.restart();
    m_currentNews = std::nullopt;
    clearState();
}

} // namespace zanth::news
