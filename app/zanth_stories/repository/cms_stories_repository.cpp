/*
 * Loads stories through the shared load helpers: each method supplies the error text, a parser for
 * the reply, the request and a mapping from the parsed reply to the result. The methods differ
 * mainly in how they treat emptiness: the list fills stories without slides, a missing story by id
 * is an error, and a missing update story is a normal answer.
 */
#include "cms_stories_repository.h"

#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/utils/json.h"

#include <boost/json/array.hpp>

#include <stdexcept>

namespace zanth::stories {

// The sort lists isImportant ahead of publishDate, both descending. The page size is fixed, so a
// caller moves through the list by page alone.
boost::json::object CmsStoriesRepository::loadStoriesBody(const CmsStoriesFilter& filter, std::int64_t page) {
    boost::json::array sort{
        boost::json::object{{"direction", "DESC"}, {"field", "isImportant"}},
        boost::json::object{{"direction", "DESC"}, {"field", "publishDate"}},
    };
    return boost::json::object{
        {"contentInfo", filter.toJson()},
        {"pageInfo", boost::json::object{{"size", kPageSize}, {"page", page}, {"sort", std::move(sort)}}}};
}

// Every placeholder carries the same id, so that id cannot tell one story's slide from another's.
// Fields not set here keep the defaults of CmsStoryItem.
CmsStoryItem CmsStoriesRepository::placeholderSlide() {
    CmsStoryItem item;
    item.id = QStringLiteral("0000");
    item.title = QStringLiteral("Контент отсутствует");
    item.description = QStringLiteral("Необходимо добавить наполнение истории контентом");
    item.contentPosition = ContentPosition::center;
    return item;
}

// A story without attributes, or with at least one slide, comes back unchanged.
CmsStory CmsStoriesRepository::withPlaceholderSlide(CmsStory story) {
    if (!story.storyAttributes || !story.storyAttributes->items.isEmpty())
        return story;
    // The attributes are held by shared pointer, so they are copied before the change and other
    // holders keep seeing theirs. Both story pointers then get the same new object and cannot
    // disagree.
    auto attributes = std::make_shared<CmsStoryAttributes>(*story.storyAttributes);
    attributes->items = {placeholderSlide()};
    story.storyAttributes = attributes;
    story.attributes = attributes;
    return story;
}

QCoro::Task<ListLoadResult<CmsStory>> CmsStoriesRepository::loadStories(CmsStoriesFilter filter,
                                                                       std::int64_t page) {
    // This is a plain function returning a task, so its locals end at the return. The request
    // lambda owns a copy of the base repository and the finished body, and needs neither this
    // object nor the filter later.
    const NewCmsRepository copy = *this;
    boost::json::object body = loadStoriesBody(filter, page);
    return loadListResult<CmsStory, CmsStoriesResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить истории"),
        // The stories are finished where the reply is read (on a worker for a long one): the UI
        // thread then takes the list as it is, not a copy of thousands of stories.
        [](const boost::json::value* json) {
            CmsStoriesResponse r = CmsStoriesResponse::fromJson(json);
            // withPlaceholderSlide makes the same check, but testing here spares moving every
            // other story out and back.
            for (CmsStory& story : r.data)
                if (story.storyAttributes && story.storyAttributes->items.isEmpty())
                    story = withPlaceholderSlide(std::move(story));
            return r;
        },
        [copy, body = std::move(body)]() { return copy.cmsPostUri(body); },
        [](const CmsStoriesResponse& r) { return ListLoadResult<CmsStory>::success(r.data, r.total, r.page, r.limit); },
        QStringLiteral("Загрузка истории"));
}

QCoro::Task<LoadResult<CmsStory>> CmsStoriesRepository::fetchStoryById(std::int64_t id) {
    const NewCmsRepository copy = *this;
    return loadResult<CmsStory, CmsStoriesResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить историю"),
        [](const boost::json::value* json) {
            CmsStoriesResponse r = CmsStoriesResponse::fromJson(json);
            // A successful reply without data is turned into a failure here, because first() in
            // the mapping below needs a non-empty list.
            if (r.success && r.data.isEmpty())
                throw std::runtime_error("the reply holds no story");
            return r;
        },
        [copy, id]() { return copy.loadContentById(id, CmsContentType::stories); },
        [](const CmsStoriesResponse& r) { return LoadResult<CmsStory>::success(r.data.first()); },
        QStringLiteral("Загрузка истории"));
}

QCoro::Task<LoadResult<std::optional<CmsStory>>> CmsStoriesRepository::fetchAppUpdateStory() {
    const NewCmsRepository copy = *this;
    return loadResult<std::optional<CmsStory>, CmsStoriesResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить историю о текущей версии приложения"),
        [](const boost::json::value* json) { return CmsStoriesResponse::fromJson(json); },
        [copy]() { return copy.cmsGetUri(QStringLiteral("/get-stories-to-launch-mobile-app")); },
        [](const CmsStoriesResponse& r) {
            // No story is still a success, carrying nullopt, so callers must check the optional as
            // well as the result.
            return LoadResult<std::optional<CmsStory>>::success(
                r.data.isEmpty() ? std::nullopt : std::optional<CmsStory>(r.data.first()));
        },
        QStringLiteral("Загрузка истории обновления приложения"));
}

} // namespace zanth::stories
