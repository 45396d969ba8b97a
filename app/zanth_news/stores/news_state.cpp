/*
 * Keeps the news lists, each under a filter's uId, and loads them page by page from the
 * repository. The loads are coroutines: each takes a lifetime guard, waits for the reply, and
 * drops it if dispose() ran meanwhile. Replies change m_news and m_totals, and the shown list,
 * item count, favourites, home page news and loading flag are derived from those properties, so
 * they are not set by hand. After dispose(), initialize() has to run before new loads, since it
 * restarts the lifetime that the guards come from.
 */
#include "news_state.h"

#include "news_item_state.h"

#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_news/repository/cms_news_repository.h"

#include <QHash>
#include <QSet>

namespace zanth::news {

namespace {

// Every copy of the item, in every list.
template <typename Apply> void forEachCopy(const QMap<QString, QList<CmsNews>>& lists, std::int64_t id, Apply apply) {
    // Passes the items as const, yet the callers can still set marks, because those live behind
    // the item's summary pointer. The lists themselves are not written, so m_news is not
    // reassigned.
    for (auto list = lists.begin(); list != lists.end(); ++list)
        for (const CmsNews& item : list.value())
            if (item.id == id)
                apply(item);
}

// The page's items into the held list: an item held already takes the place of the first held copy,
// the rest are appended in the page's order; of one id twice in the page the later copy counts.
// One pass over the held ids, which ends once every id of the page was found: a page costs its own
// length and a look at the ids, not a search of the whole list for each of its items.
void mergePage(QList<CmsNews>& held, const QList<CmsNews>& page) {
    // Maps each id to its last index in the page. With ids 5, 4, 3 held and a page of 3, 2, 2,
    // this gives 3 at index 0 and 2 at index 2; the held 3 is replaced where it stands and the
    // second 2 is appended, leaving 5, 4, 3, 2.
    QHash<std::int64_t, qsizetype> latest;
    latest.reserve(page.size());
    for (qsizetype i = 0; i < page.size(); ++i)
        latest.insert(page.at(i).id, i);
    QSet<std::int64_t> placed;
    placed.reserve(latest.size());
    for (auto item = held.begin(); item != held.end() && placed.size() < latest.size(); ++item) {
        const auto found = latest.constFind(item->id);
        // An id already placed is skipped, so a second held copy of it stays as it was.
        if (found == latest.constEnd() || placed.contains(item->id))
            continue;
        *item = page.at(*found);
        placed.insert(item->id);
    }
    // What is left was not held. Marking an id as placed before appending keeps its second
    // occurrence in the page from being added again.
    for (const CmsNews& item : page)
        if (!placed.contains(item.id)) {
            placed.insert(item.id);
            held.push_back(page.at(latest.value(item.id)));
        }
}

} // namespace

// m_sections is worked out from m_c.vesk, which relies on m_c being declared before m_sections in
// the class: members are initialised in declaration order, and the parameter has been moved from
// by then.
NewsState::NewsState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)), m_sections(sectionsOf(m_c.vesk)) {
    m_currentFilter = newsFilter();
    // A computed property stores no value and cannot tell by itself that its sources changed, so
    // both sources notify for it. The notifiers are kept as members because a destroyed notifier
    // unregisters its callback.
    m_listsChanged = m_news.addNotifier([this] { m_filteredNews.notify(); });
    m_filterChanged = m_currentFilter.addNotifier([this] { m_filteredNews.notify(); });
    m_canLoadMore.setBinding([this] {
        const QMap<QString, int> totals = m_totals.value();
        const QString key = m_currentFilter.value().uId();
        // A section with no recorded total counts as having more, so that a first load is
        // possible. A total of 0 for an empty list gives false, since 0 < 0 fails.
        if (!totals.contains(key))
            return true;
        return m_filteredNews.value().size() < totals.value(key);
    });
    m_calculatedItemCount.setBinding([this] {
        const qsizetype count = m_filteredNews.value().size();
        if (count == 0)
            return bindableIsLoading().value() ? 4 : 2;
        // With 10 items held of 23 the count is 10 + 1 + 1 = 12; once all 23 are held and nothing
        // is loading it is 23 + 1 = 24.
        return int(count) + 1 + (m_canLoadMore.value() || m_isLoadingMore.value() ? 1 : 0);
    });
    m_favoriteNews.setBinding([this] {
        QList<CmsNews> favourites;
        QSet<std::int64_t> seen;
        const QMap<QString, QList<CmsNews>> lists = m_news.value();
        for (auto list = lists.begin(); list != lists.end(); ++list) {
            // The important list is left out, so an item held only there does not appear among the
            // favourites. An item in several other lists appears once, taken from the first list
            // in key order.
            if (list.key() == importantKey())
                continue;
            for (const CmsNews& item : list.value())
                if (item.summary->isFavourite() && !seen.contains(item.id)) {
                    seen.insert(item.id);
                    favourites.push_back(item);
                }
        }
        return favourites;
    });
    m_newsForHomePage.setBinding([this] { return m_news.value().value(importantKey()).mid(0, kImportantSize); });
    m_anyLoading.setBinding([this] {
        return bindableIsLoading().value() || m_isLoadingMore.value() || m_isRecentLoading.value();
    });
}

QList<CmsNews> NewsState::currentList() const {
    return m_news.value().value(m_currentFilter.value().uId());
}

int NewsState::heldCount(const QString& key) const {
    return int(m_news.value().value(key).size());
}

// Restarts the lifetime only if dispose() had ended it. The recent news count as loading from here
// on, before any request is made, until fetchRecentNews() finishes.
QCoro::Task<void> NewsState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    clearError();
    m_isRecentLoading = true;
    co_return;
}

QCoro::Task<void> NewsState::fetchRecentNews(bool isRefreshing) {
    CmsNewsRepository* repo = repository();
    if (!repo)
        co_return;
    const auto guard = m_lifetime.guard();
    m_isRecentLoading = true;
    // Empties every section's list, not the important one alone.
    if (isRefreshing)
        m_news = QMap<QString, QList<CmsNews>>();
    auto loading = repo->loadNews(importantNewsFilter(), 0, kImportantSize);
    const ListLoadResult<CmsNews> result = co_await std::move(loading);
    // dispose() may have run during the wait and has then already reset the lists and flags, so
    // nothing may be written after this point.
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    if (result.isSuccess()) {
        clearError();
        QMap<QString, QList<CmsNews>> lists = m_news.value();
        lists[importantKey()] = result.items.value_or(QList<CmsNews>());
        m_news = lists;
    } else if (result.noConnection) {
        // The retry can be called long after this coroutine ended, so it checks the guard again
        // before it touches the store. It runs without isRefreshing and so keeps the lists.
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard] {
            if (guard.alive())
                spawn(this, fetchRecentNews(), "NewsState::fetchRecentNews");
        }));
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
    m_isRecentLoading = false;
}

QCoro::Task<void> NewsState::initialLoadNews() {
    const auto guard = m_lifetime.guard();
    setLoading(true);
    const CmsNewsFilter current = m_currentFilter.value();
    if ((!current.section || current.section->isEmpty()) && !m_sections.isEmpty()) {
        // Chosen while loading: the change itself loads nothing.
        m_currentFilter = newsSectionFilter(sectionCode(m_sections.first()));
    }
    // Opening the page again with the current section still held makes no request; a load runs
    // only if none has completed or there is nothing to show.
    if (!m_isInitialLoaded.value() || m_news.value().isEmpty() || m_filteredNews.value().isEmpty()) {
        auto loading = loadNews();
        co_await std::move(loading);
        if (!guard.alive())
            co_return;
    }
    PropertyBatch batch;
    setLoading(false);
    m_isInitialLoaded = true;
}

// Loads for the filter current at the call and files the reply only if that filter is still
// current when it arrives. The key is kept across the wait for that comparison.
QCoro::Task<void> NewsState::loadNews(bool fromStart) {
    CmsNewsRepository* repo = repository();
    if (!repo)
        co_return;
    const auto guard = m_lifetime.guard();
    setLoading(true);
    const CmsNewsFilter filter = m_currentFilter.value();
    const QString key = filter.uId();
    // The page comes from the number held: 20 items give page 2, the third. A partly filled page
    // is asked for again, so 23 items also give page 2, and mergePage() replaces the three known
    // items and appends the rest. Fewer than 10 give page 0, which replaces the list.
    const std::int64_t page = fromStart ? 0 : heldCount(key) / kPageSize;
    auto loading = repo->loadNews(filter, page, kPageSize);
    const ListLoadResult<CmsNews> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    if (m_currentFilter.value().uId() != key) {
        // Another section was chosen meanwhile: this reply is never filed under it. The chosen
        // one loads now when it holds nothing yet.
        setLoading(false);
        // setCurrentFilter() starts no load while one is running, so the newly chosen section
        // depends on this step to get its first page.
        if (m_filteredNews.value().isEmpty()) {
            auto next = loadNews();
            co_await std::move(next);
        }
        co_return;
    }
    PropertyBatch batch;
    handleLoadNewsResponse(result, page == 0);
    setLoading(false);
}

// Files the result under the filter current now, so a caller that waited must first check that the
// filter has not changed, as loadNews() does. With handleFavorite the recorded total is left
// alone. A failure leaves the held list as it was.
void NewsState::handleLoadNewsResponse(const ListLoadResult<CmsNews>& result, bool clear, bool handleFavorite) {
    PropertyBatch batch;
    clearError();
    const QString key = m_currentFilter.value().uId();
    if (result.isSuccess()) {
        if (!handleFavorite) {
            QMap<QString, int> totals = m_totals.value();
            totals[key] = int(result.total);
            m_totals = totals;
        }
        QMap<QString, QList<CmsNews>> lists = m_news.value();
        // The property lets go of its lists for the while, so the held one is changed in place
        // rather than copied whole; observers see the result alone, at the batch's end.
        m_news = QMap<QString, QList<CmsNews>>();
        QList<CmsNews>& list = lists[key];
        const QList<CmsNews> incoming = result.items.value_or(QList<CmsNews>());
        if (clear || list.isEmpty())
            list = incoming;
        else
            mergePage(list, incoming);
        // The lists must be put back on every path from the point where the property was emptied;
        // a return in between would lose all sections.
        m_news = std::move(lists);
        return;
    }
    if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(m_lifetime.guard(), [this, guard = m_lifetime.guard()] {
            if (guard.alive())
                spawn(this, loadNews(), "NewsState::loadNews");
        }));
        return;
    }
    setError(result.errorMessage());
    setRequestId(result.requestId.value_or(QString()));
}

QCoro::Task<void> NewsState::loadMore() {
    // The page number follows from the held count, so a second load started before the first one
    // lands would ask for the same page.
    if (isLoading() || m_isLoadingMore.value() || !m_canLoadMore.value())
        co_return;
    const auto guard = m_lifetime.guard();
    m_isLoadingMore = true;
    auto loading = loadNews();
    co_await std::move(loading);
    if (!guard.alive())
        co_return;
    m_isLoadingMore = false;
}

QCoro::Task<void> NewsState::refresh() {
    const auto guard = m_lifetime.guard();
    // The shown list stays until the first page takes its place: a refresh that fails keeps it,
    // with the error, rather than reading as a section without news.
    auto feed = loadNews(true);
    co_await std::move(feed);
    if (!guard.alive())
        co_return;
    // Called without isRefreshing, because that would empty all lists, including the feed just
    // loaded.
    auto important = fetchRecentNews();
    co_await std::move(important);
}

QCoro::Task<void> NewsState::setCurrentFilter(CmsNewsFilter filter) {
    if (filter == m_currentFilter.value())
        co_return;
    {
        // The filter and its total change in one batch, so observers do not see the new section
        // with an old total. The block ends the batch before the wait below.
        PropertyBatch batch;
        m_currentFilter = filter;
        // A section left after some of its pages keeps its total while its list is held, so it
        // can page on when it is chosen again.
        if (heldCount(filter.uId()) == 0) {
            // With nothing held, a total of 0 turns m_canLoadMore off, so loadMore() does nothing
            // until the first page brings the real total.
            QMap<QString, int> totals = m_totals.value();
            totals[filter.uId()] = 0;
            m_totals = totals;
        }
    }
    if (m_filteredNews.value().isEmpty() && !isLoading()) {
        auto loading = loadNews();
        co_await std::move(loading);
    }
}

// Looks through the held lists first and asks the repository only if no copy is there. If that
// fails or finds nothing, the item store is handed an empty value rather than keeping the previous
// item.
QCoro::Task<void> NewsState::setCurrentNewsById(std::int64_t id) {
    const auto guard = m_lifetime.guard();
    NewsItemState* open = item();
    setLoading(true);
    if (open)
        open->setLoading(true);
    std::optional<CmsNews> found;
    const QMap<QString, QList<CmsNews>> lists = m_news.value();
    for (auto list = lists.begin(); list != lists.end() && !found; ++list)
        for (const CmsNews& held : list.value())
            if (held.id == id) {
                found = held;
                break;
            }
    if (!found) {
        if (CmsNewsRepository* repo = repository()) {
            auto fetching = repo->fetchNewsById(id);
            const LoadResult<std::optional<CmsNews>> result = co_await std::move(fetching);
            if (!guard.alive())
                co_return;
            if (result.isSuccess() && result.data)
                found = *result.data;
        }
    }
    auto setting = setCurrentNews(found);
    co_await std::move(setting);
    if (!guard.alive())
        co_return;
    if (open)
        open->setLoading(false);
    setLoading(false);
}

QCoro::Task<void> NewsState::setCurrentNews(std::optional<CmsNews> news) {
    if (NewsItemState* open = item()) {
        auto setting = open->setCurrentNews(std::move(news));
        co_await std::move(setting);
    }
}

// Empties the current section alone; the others keep their lists and totals. The total of 0 also
// stops loadMore() until loadNews() has run.
void NewsState::clear() {
    PropertyBatch batch;
    const QString key = m_currentFilter.value().uId();
    QMap<QString, int> totals = m_totals.value();
    totals[key] = 0;
    m_totals = totals;
    QMap<QString, QList<CmsNews>> lists = m_news.value();
    if (lists.contains(key)) {
        lists[key].clear();
        m_news = lists;
    }
    clearError();
}

void NewsState::setViewed(std::int64_t id) {
    forEachCopy(m_news.value(), id, [](const CmsNews& item) { item.summary->setIsViewed(true); });
}

void NewsState::setLike(std::int64_t id, bool value) {
    forEachCopy(m_news.value(), id, [value](const CmsNews& item) {
        // The count moves only when the mark really changes: 7 likes become 8 on the first call
        // with true and stay 8 on a repeat. Copies that share one summary are likewise counted
        // once.
        if (item.summary->isLiked() == value)
            return;
        item.summary->setIsLiked(value);
        item.summary->setLikesCount(item.summary->likesCount() + (value ? 1 : -1));
    });
}

void NewsState::makeFavorite(std::int64_t id, bool value) {
    forEachCopy(m_news.value(), id, [value](const CmsNews& item) {
        if (item.summary->isFavourite() != value)
            item.summary->setIsFavourite(value);
    });
}

void NewsState::favoritesRefresh() {
    for (const CmsNews& item : m_favoriteNews.value())
        makeFavorite(item.id, false);
}

QCoro::Task<void> NewsState::dispose() {
    // Ended before anything is reset, so that loads still waiting find their guard dead and do not
    // write into the emptied store. The chosen filter is kept for the next opening.
    m_lifetime.end();
    PropertyBatch batch;
    clearError();
    m_news = QMap<QString, QList<CmsNews>>();
    QMap<QString, int> totals = m_totals.value();
    totals[m_currentFilter.value().uId()] = 0;
    m_totals = totals;
    setLoading(false);
    m_isLoadingMore = false;
    m_isRecentLoading = false;
    m_isInitialLoaded = false;
    co_return;
}

} // namespace zanth::news
