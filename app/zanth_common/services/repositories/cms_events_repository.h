#pragma once

#include "zanth_common/models/content/cms_events.h"
#include "zanth_common/services/repositories/cms_repositories.h"

#include <optional>

namespace zanth {

// The content service's client for events: pages of a filter, the events grouped by category,
// and one event by id. Likes, views and favourites are the base's.
class CmsEventsRepository : public NewCmsRepository {
public:
    using NewCmsRepository::NewCmsRepository;

    static constexpr std::int64_t kDefaultPageSize = 10;

    static boost::json::object loadCmsEventsBody(const CmsEventsFilter& filter, std::int64_t page, std::int64_t size);
    static boost::json::object eventsWithCategoriesBody();
    static boost::json::object eventByIdBody(std::int64_t id);
    // "Не удалось загрузить мероприятия из CMS", with " по категории <section>" for a named section.
    static QString loadCmsEventsFailureText(const CmsEventsFilter& filter);

    virtual QCoro::Task<ListLoadResult<BaseCmsActivity>> loadCmsEvents(CmsEventsFilter filter, std::int64_t page,
                                                                       std::int64_t size = kDefaultPageSize);
    // Each group carries its own total: the result's total, page and limit stay 0.
    virtual QCoro::Task<ListLoadResult<CmsActivitiesByCategory>> loadEventsWithCategories();
    // No event and no error when the reply holds none.
    virtual QCoro::Task<LoadResult<std::optional<BaseCmsActivity>>> fetchEventById(std::int64_t id);
};

} // namespace zanth
