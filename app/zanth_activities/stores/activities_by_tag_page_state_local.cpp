/*
 * Loads the events of one tag page by page for the base list and notes when an answer comes back
 * empty. The lookup is asked anew at each load; when it gives no repository, the load ends as a
 * failure with a text made from the filter.
 */
#include "activities_by_tag_page_state_local.h"

#include "zanth_common/services/repositories/cms_events_repository.h"

namespace zanth {

namespace {

CmsEventsFilter tagFilter(const QString& tag) {
    return CmsEventsFilter(std::nullopt, std::nullopt, tag);
}

} // namespace

ActivitiesByTagPageStateLocal::ActivitiesByTagPageStateLocal(RepositoryLookup repository, const QString& tag,
                                                             QObject* parent)
    : CmsSearchByTagState<BaseCmsActivity>(tagFilter(tag), parent), m_repository(std::move(repository)),
      m_eventsFilter(tagFilter(tag)) {}

QCoro::Task<ListLoadResult<BaseCmsActivity>> ActivitiesByTagPageStateLocal::loadData() {
    CmsEventsRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return ListLoadResult<BaseCmsActivity>::failure(
            CmsEventsRepository::loadCmsEventsFailureText(m_eventsFilter));
    const auto guard = m_lifetime.guard();
    // Page 0 starts the list over, so an end found earlier no longer holds.
    if (m_page == 0)
        m_exhausted = false;
    auto loading = repository->loadCmsEvents(m_eventsFilter, m_page);
    ListLoadResult<BaseCmsActivity> result = co_await std::move(loading);
    // The guard is asked first, since the store may have ended during the wait. A failed load
    // leaves the flag alone.
    if (guard.alive() && result.isSuccess() && (!result.items || result.items->isEmpty()))
        m_exhausted = true;
    co_return result;
}

} // namespace zanth
