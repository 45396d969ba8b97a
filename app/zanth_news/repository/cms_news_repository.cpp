/*
 * Queries news from the content service through the base class's cmsPostUri, as a page for a
 * filter or as a single item by id. Both queries parse the same reply type; static builders supply
 * the body, and the shared load helpers take the request, the parser and the conversion into a
 * result.
 */
#include "cms_news_repository.h"

#include "zanth_common/services/network/load_result_mixin.h"

#include <boost/json/array.hpp>

namespace zanth::news {

// With the defaults of loadNews, page 0 and size 10 go out as given.
boost::json::object CmsNewsRepository::loadNewsBody(const CmsNewsFilter& filter, std::int64_t pageIndex,
                                                    std::int64_t size) {
    // Pinned first, then by status, the important ones, the newest.
    boost::json::array sort{
        boost::json::object{{"direction", "DESC"}, {"field", "isPinned"}},
        boost::json::object{{"direction", "ASC"}, {"field", "status"}},
        boost::json::object{{"direction", "DESC"}, {"field", "isImportant"}},
        boost::json::object{{"direction", "DESC"}, {"field", "publishDate"}},
    };
    return boost::json::object{
        {"contentInfo", filter.toJson()},
        {"pageInfo", boost::json::object{{"size", size}, {"page", pageIndex}, {"sort", std::move(sort)}}}};
}

// Size 1 is enough, as fetchNewsById takes just the first entry.
boost::json::object CmsNewsRepository::newsByIdBody(std::int64_t id) {
    return boost::json::object{{"contentInfo", boost::json::object{{"id", id}, {"type", "news"}}},
                               {"pageInfo", boost::json::object{{"size", 1}}}};
}

QCoro::Task<ListLoadResult<CmsNews>> CmsNewsRepository::loadNews(CmsNewsFilter filter, std::int64_t pageIndex,
                                                                 std::int64_t size) {
    // Copies the base class part, so the request lambda owns the object it calls and does not
    // refer to this one when it runs.
    const NewCmsRepository copy = *this;
    boost::json::object body = loadNewsBody(filter, pageIndex, size);
    return loadListResult<CmsNews, CmsNewsResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить новости"),
        [](const boost::json::value* json) { return CmsNewsResponse::fromJson(json); },
        [copy, body = std::move(body)]() { return copy.cmsPostUri(body); },
        [](const CmsNewsResponse& r) { return ListLoadResult<CmsNews>::success(r.data, r.total, r.page, r.limit); },
        QStringLiteral("Загрузка новостей"));
}

QCoro::Task<LoadResult<std::optional<CmsNews>>> CmsNewsRepository::fetchNewsById(std::int64_t id) {
    const NewCmsRepository copy = *this;
    return loadResult<std::optional<CmsNews>, CmsNewsResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить новость"),
        [](const boost::json::value* json) { return CmsNewsResponse::fromJson(json); },
        [copy, id]() { return copy.cmsPostUri(newsByIdBody(id)); },
        [](const CmsNewsResponse& r) {
            // An empty list is a success with null data, which keeps an unknown id apart from a
            // failed request; of several entries the first is taken.
            return LoadResult<std::optional<CmsNews>>::success(
                r.data.isEmpty() ? std::nullopt : std::optional<CmsNews>(r.data.first()));
        },
        QStringLiteral("Загрузка новости по id: ") + QString::number(id));
}

} // namespace zanth::news
