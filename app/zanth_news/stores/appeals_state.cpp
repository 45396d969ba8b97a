/*
 * Loads one page of appeals, keeps the unread ones and derives an id list and a banner flag
 * through property bindings. loadAppeals empties the list, awaits the repository and passes the
 * reply to handleLoadAppealsResponse, which fills the list or reports the failure. Items leave one
 * at a time through removeAppealsItem or all together on dispose, and a load after dispose
 * restarts the lifetime.
 */
#include "appeals_state.h"

#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/timers.h"
#include "zanth_news/models/cms_news_filter.h"
#include "zanth_news/repository/cms_news_repository.h"

#include <QSet>

namespace zanth::news {

AppealsState::AppealsState(std::function<CmsNewsRepository*()> repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {
    // True while a load runs that replaced a non-empty list; the binding follows both values, so
    // setLoading(false) is enough to turn it off.
    m_showCEOBanner.setBinding([this] { return m_showPreloader.value() && bindableIsLoading().value(); });
    m_appealIds.setBinding([this] {
        QStringList ids;
        for (const CmsNews& item : m_appeals.value())
            ids << QString::number(item.id);
        return ids;
    });
}

QCoro::Task<void> AppealsState::loadAppeals(bool isInitialLoad) {
    CmsNewsRepository* repository = m_repository ? m_repository() : nullptr;
    if (isLoading() || !repository)
        co_return;
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    {
        // The block closes the batch before the coroutine suspends. m_showPreloader has to be
        // worked out before the list is emptied, or it would come out false every time.
        PropertyBatch batch;
        setLoading(true);
        m_showPreloader = !m_appeals.value().isEmpty() && !isInitialLoad;
        m_appeals = QList<CmsNews>();
    }
    auto loading = repository->loadNews(appealsFilter(), 0, kPageSize);
    const ListLoadResult<CmsNews> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    handleLoadAppealsResponse(result);
    auto holding = timers::delay(kHold);
    co_await std::move(holding);
    // The store may have been disposed during the hold and a new load begun; returning here leaves
    // that load's flag alone.
    if (!guard.alive())
        co_return;
    setLoading(false);
}

void AppealsState::handleLoadAppealsResponse(const ListLoadResult<CmsNews>& result) {
    PropertyBatch batch;
    clearError();
    if (result.isSuccess()) {
        QList<CmsNews> unread = m_appeals.value();
        // Starts from the ids already held and grows with the reply, so repeats within one reply
        // are dropped too: held 5 and a reply of 5, 7, 7 gives 5, 7.
        QSet<std::int64_t> seen;
        for (const CmsNews& item : unread)
            seen.insert(item.id);
        for (const CmsNews& item : result.items.value_or(QList<CmsNews>()))
            if (!item.summary->isViewed() && !seen.contains(item.id)) {
                seen.insert(item.id);
                unread.push_back(item);
            }
        m_appeals = unread;
        return;
    }
    if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(m_lifetime.guard(), [this, guard = m_lifetime.guard()] {
            if (guard.alive())
                spawn(this, loadAppeals(), "AppealsState::loadAppeals");
        }));
        return;
    }
    setError(result.errorMessage());
}

void AppealsState::removeAppealsItem(const CmsNews& news) {
    QList<CmsNews> held = m_appeals.value();
    const auto found = std::find_if(held.begin(), held.end(), [&](const CmsNews& item) { return item.id == news.id; });
    if (found == held.end())
        return;
    held.erase(found);
    m_appeals = held;
}

QCoro::Task<void> AppealsState::dispose() {
    // Ended first, so that a waiting load stops at its guard; it then never reaches its own
    // setLoading(false), which is why the flag is cleared here.
    m_lifetime.end();
    PropertyBatch batch;
    m_appeals = QList<CmsNews>();
    setLoading(false);
    co_return;
}

} // namespace zanth::news
