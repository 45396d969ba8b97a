/*
 * Drives the paging of favourites through hooks a subclass supplies: fetchPage() reads a page, its
 * hold function passes the items to the shared list, and the counts are kept here. initialize(),
 * refresh() and the retry all go through loadFavorites().
 */
#include "favorite_content_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/min_duration.h"
#include "zanth_common/utils/async/spawn.h"

namespace zanth {

QCoro::Task<void> FavoriteContentState::initialize() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    auto loading = loadFavorites(true);
    co_await std::move(loading);
}

QCoro::Task<void> FavoriteContentState::loadFavorites(bool isInitialLoad) {
    // Before the first load 0 of 0 makes canLoadMore() false, so the initial flag has to bypass
    // that test.
    if (isLoading() || (!canLoadMore() && !isInitialLoad))
        co_return;
    if (!canLoad())
        co_return;
    const auto guard = m_lifetime.guard();
    // A first load starts the counting again: the shared list may have been emptied since.
    if (isInitialLoad)
        m_delivered = 0;
    {
        PropertyBatch batch;
        setLoading(true);
        clearError();
    }
    auto loading = fetchPage(pageIndex());
    const Page page = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    // Called for failed pages too, so the shared list gets the result together with a retry.
    if (page.hold) {
        const char* task = reloadTaskName();
        page.hold([this, guard, task] {
            if (guard.alive())
                spawn(this, loadFavorites(true), task);
        });
    }
    if (page.success) {
        // With 30 delivered and 15 received the count is 45; a total of 45 then ends the paging. A
        // failed page leaves it unchanged.
        m_delivered += page.received;
        m_totalCount = int(std::max<std::int64_t>(0, page.total));
    } else {
        setError(page.error);
        setRequestId(page.requestId.value_or(QString()));
    }
    setLoading(false);
}

QCoro::Task<void> FavoriteContentState::refresh() {
    const auto guard = m_lifetime.guard();
    auto refreshing = withMinDuration<void>(
        [this, guard]() -> QCoro::Task<void> {
            if (!guard.alive())
                co_return;
            m_totalCount = 0;
            m_delivered = 0;
            clearSharedMarks();
            auto loading = loadFavorites(true);
            co_await std::move(loading);
        },
        kMinRefreshDuration);
    co_await std::move(refreshing);
}

void FavoriteContentState::dispose() {
    m_lifetime.end();
    // Restarted at once, so later loads work without initialize(), while guards taken before the
    // end stay dead.
    m_lifetime.restart();
    m_delivered = 0;
    PropertyBatch batch;
    setLoading(false);
    m_totalCount = 0;
}

QString FavoriteContentState::describe(const QString& listName, const QStringList& ids) const {
    return QStringList{
        QStringLiteral("totalCount: ") + QString::number(m_totalCount.value()),
        listName + QStringLiteral(": [") + ids.join(QStringLiteral(", ")) + QLatin1Char(']'),
        QStringLiteral("pageIndex: ") + QString::number(pageIndex()),
        QStringLiteral("canLoadMore: ") + (canLoadMore() ? QStringLiteral("true") : QStringLiteral("false")),
    }
        .join(QLatin1Char('\n'));
}

} // namespace zanth
