#pragma once

#include "zanth_common/models/content/cms_events.h"
#include "zanth_common/stores/base/cms_search_by_tag_state.h"

#include <functional>

namespace zanth {

class CmsEventsRepository;

// The events of one tag, 10 a page. An answer without events ends the list, so a tag nobody used
// shows its empty text instead of asking for one page after another.
class ActivitiesByTagPageStateLocal : public CmsSearchByTagState<BaseCmsActivity> {
public:
    using RepositoryLookup = std::function<CmsEventsRepository*()>;

    ActivitiesByTagPageStateLocal(RepositoryLookup repository, const QString& tag, QObject* parent = nullptr);

    const CmsEventsFilter& eventsFilter() const { return m_eventsFilter; }
    // More may come: the base's rule, and no answer so far was empty.
    bool hasMore() const { return canLoadMore() && !m_exhausted; }
    void dispose() { m_lifetime.end(); }

protected:
    QCoro::Task<ListLoadResult<BaseCmsActivity>> loadData() override;

private:
    RepositoryLookup m_repository;
    CmsEventsFilter m_eventsFilter;
    bool m_exhausted = false;
};

} // namespace zanth
