/*
 * Pages the favourites in from their service and sends the changes of single items, while the
 * items themselves live in NewsState. Both the next page and canLoadMore are computed from what
 * NewsState holds now, so nothing here counts pages. loadFavorites hands each reply to NewsState
 * and keeps the total; change is the one path for adding and removing, and it leaves the lists
 * untouched. Collaborators are fetched anew through functions for each operation, and a null one
 * ends the operation early or reads as an empty list.
 */
#include "favorite_news_state.h"

#include "news_state.h"

#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_common/utils/async/min_duration.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_news/repository/cms_news_repository.h"

#include <QStringList>

namespace zanth::news {

FavoriteNewsState::FavoriteNewsState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)) {}

QList<CmsNews> FavoriteNewsState::news() const {
    NewsState* lists = m_c.news ? m_c.news() : nullptr;
    return lists ? lists->favoriteNews() : QList<CmsNews>();
}

int FavoriteNewsState::pageIndex() const {
    // Asked in pages of 30, so held ÷ 30 is the next page: held ÷ 10 would skip two pages of 30.
    return int(news().size() / CmsFavoritesRepository::kPageSize);
}

bool FavoriteNewsState::canLoadMore() const {
    // The total is 0 until a load succeeds, so this is false at first. With a total of 75, 60 held
    // gives true and 75 held gives false.
    return news().size() < m_totalCount.value();
}

QCoro::Task<void> FavoriteNewsState::initialize() {
    // A disposed store can be opened again: without the restart, the load below would take its
    // guard from an ended lifetime.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    auto loading = loadFavorites(true);
    co_await std::move(loading);
}

QCoro::Task<void> FavoriteNewsState::loadFavorites(bool isInitialLoad) {
    clearError();
    CmsFavoritesRepository* favorites = m_c.favorites ? m_c.favorites() : nullptr;
    NewsState* lists = m_c.news ? m_c.news() : nullptr;
    // An initial load passes over the canLoadMore check, which would refuse it while the total is
    // 0. It does not force page 0, though: the page still follows from the number held.
    if (isLoading() || (!canLoadMore() && !isInitialLoad) || !favorites || !lists)
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    auto loading = favorites->loadNews(pageIndex());
    const ListLoadResult<CmsNews> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    // Failed replies are handed on as well, so NewsState sees every reply that arrives while this
    // store is alive.
    lists->handleLoadNewsResponse(result, false, true);
    if (result.isSuccess()) {
        m_totalCount = int(result.total);
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
    setLoading(false);
}

QCoro::Task<void> FavoriteNewsState::refresh() {
    auto refreshing = withMinDuration<void>(
        [this]() -> QCoro::Task<void> {
            // With the total at 0 canLoadMore is false, hence the load with true below.
            // favoritesRefresh has to come before that load, because the page asked for is
            // computed from what NewsState holds at that moment.
            m_totalCount = 0;
            if (NewsState* lists = m_c.news ? m_c.news() : nullptr)
                lists->favoritesRefresh();
            auto loading = loadFavorites(true);
            co_await std::move(loading);
        },
        std::chrono::milliseconds(300));
    co_await std::move(refreshing);
}

// Sends one change and yields true if the service took it. A missing repository, a store disposed
// during the wait and a failed request all yield false, so the caller must not change its mark on
// false.
QCoro::Task<bool> FavoriteNewsState::change(std::int64_t id, bool favourite) {
    CmsNewsRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    if (!repository)
        co_return false;
    const auto guard = m_lifetime.guard();
    m_isChanging = true;
    clearError();
    auto request = favourite ? repository->setFavorite(id) : repository->unsetFavorite(id);
    const LoadResult<bool> result = co_await std::move(request);
    if (!guard.alive())
        co_return false;
    // A lost connection is posted with a retry of the same id and direction and sets no error
    // text; other failures set the error and the request id.
    if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, id, favourite] {
            if (guard.alive())
                spawn(this, [this, id, favourite]() -> QCoro::Task<void> {
                    auto again = change(id, favourite);
                    co_await std::move(again);
                }, "FavoriteNewsState::change");
        }));
    } else if (!result.isSuccess()) {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
    m_isChanging = false;
    co_return result.isSuccess();
}

QCoro::Task<bool> FavoriteNewsState::makeNewsFavorite(std::int64_t id) {
    return change(id, true);
}

QCoro::Task<bool> FavoriteNewsState::removeNews(std::int64_t id) {
    return change(id, false);
}

QCoro::Task<void> FavoriteNewsState::dispose() {
    m_lifetime.end();
    // A change or load cut off by its guard returns without clearing its flag, so both are cleared
    // here.
    m_isChanging = false;
    setLoading(false);
    co_return;
}

QString FavoriteNewsState::toString() const {
    QStringList ids;
    for (const CmsNews& item : news())
        ids << QString::number(item.id);
    return QStringList{
        QStringLiteral("totalCount: ") + QString::number(m_totalCount.value()),
        QStringLiteral("isChanging: ") + (m_isChanging.value() ? QStringLiteral("true") : QStringLiteral("false")),
        QStringLiteral("pageIndex: ") + QString::number(pageIndex()),
        QStringLiteral("news: [") + ids.join(QStringLiteral(", ")) + QLatin1Char(']'),
        QStringLiteral("canLoadMore: ") + (canLoadMore() ? QStringLiteral("true") : QStringLiteral("false")),
    }.join(QLatin1Char('\n'));
}

} // namespace zanth::news
