#pragma once

#include "zanth_common/services/repositories/cms_repositories.h"

#include <optional>

namespace zanth::stories {

// The content service's client for stories: pages of a filter, one story by id, and the story of
// the running version that follows an update.
class CmsStoriesRepository : public NewCmsRepository {
public:
    using NewCmsRepository::NewCmsRepository;

    static constexpr std::int64_t kPageSize = 10;

    static boost::json::object loadStoriesBody(const CmsStoriesFilter& filter, std::int64_t page);
    // The one slide of a story that has none.
    static CmsStoryItem placeholderSlide();
    // A story whose attributes hold no slide gets the placeholder; one without attributes stays.
    static CmsStory withPlaceholderSlide(CmsStory story);

    virtual QCoro::Task<ListLoadResult<CmsStory>> loadStories(CmsStoriesFilter filter, std::int64_t page);
    // A reply without a story is a failure.
    virtual QCoro::Task<LoadResult<CmsStory>> fetchStoryById(std::int64_t id);
    // No story and no error when the reply holds none.
    virtual QCoro::Task<LoadResult<std::optional<CmsStory>>> fetchAppUpdateStory();
};

} // namespace zanth::stories
