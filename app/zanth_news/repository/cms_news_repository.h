#pragma once

#include "zanth_common/services/repositories/cms_repositories.h"
#include "zanth_news/models/cms_news_filter.h"

#include <optional>

namespace zanth::news {

// The content service's client for news: pages of a filter and one item by id.
class CmsNewsRepository : public NewCmsRepository {
public:
    using NewCmsRepository::NewCmsRepository;

    static boost::json::object loadNewsBody(const CmsNewsFilter& filter, std::int64_t pageIndex, std::int64_t size);
    static boost::json::object newsByIdBody(std::int64_t id);

    virtual QCoro::Task<ListLoadResult<CmsNews>> loadNews(CmsNewsFilter filter, std::int64_t pageIndex = 0,
                                                          std::int64_t size = 10);
    // Null data, and no failure, for an id the service does not know.
    virtual QCoro::Task<LoadResult<std::optional<CmsNews>>> fetchNewsById(std::int64_t id);
};

} // namespace zanth::news
