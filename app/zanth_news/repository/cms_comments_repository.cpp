/*
 * Reads and writes the comments of news items over HTTP. Each request pairs a JSON body from a
 * static builder with a URL under baseUrl, and hands loadListResult or loadResult the parser, the
 * request and the step that turns a parsed reply into a result. The two paths share the API client
 * and the user error texts.
 */
#include "cms_comments_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"

#include <boost/json/array.hpp>

namespace zanth::news {

CmsCommentsRepository::CmsCommentsRepository(ApiClient& api, const UserErrors& userErrors)
    : m_api(&api), m_userErrors(&userErrors) {}

QString CmsCommentsRepository::baseUrl() const {
    return m_api->backendUrl() + QStringLiteral("/lumo-history-comments-backend/api/v1/history");
}

// For news 42 and page 0 this gives objId "42" as a string but page 0 as a number, with size 50
// and the latest created first.
boost::json::object CmsCommentsRepository::searchBody(std::int64_t newsId, std::int64_t page) {
    return boost::json::object{
        {"historyInfo", boost::json::object{{"objType", "news"}, {"objId", std::to_string(newsId)}, {"systemCode", "lumo-cms"}}},
        {"pageInfo", boost::json::object{{"page", page},
                                         {"size", kPageSize},
                                         {"sort", boost::json::array{boost::json::object{{"direction", "DESC"},
                                                                                         {"field", "created"}}}}}}};
}

boost::json::object CmsCommentsRepository::addBody(std::int64_t newsId, const QString& text) {
    return boost::json::object{{"systemCode", "lumo-cms"},
                               {"text", json::fromQString(text)},
                               {"objType", "news"},
                               {"objId", std::to_string(newsId)},
                               {"type", "COMMENT"}};
}

QCoro::Task<ListLoadResult<CmsComment>> CmsCommentsRepository::fetchComments(std::int64_t newsId, std::int64_t page) {
    // The request lambda holds the client pointer, the URL and the body rather than this, and
    // passes the body on without moving it, so a repeated call would send the same data.
    ApiClient* api = m_api;
    const QString url = baseUrl() + QStringLiteral("/search");
    boost::json::value body = searchBody(newsId, page);
    return loadListResult<CmsComment, CmsCommentsResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить комментария для новости"),
        [](const boost::json::value* json) { return CmsCommentsResponse::fromJson(json); },
        [api, url, body = std::move(body)]() {
            return api->post(url, body, {}, {{QStringLiteral("mobile"), QStringLiteral("true")}});
        },
        // The reply's own paging is not passed on.
        [](const CmsCommentsResponse& r) { return ListLoadResult<CmsComment>::success(r.data, 0, 0, 0); },
        QStringLiteral("Загрузка списка комментарий для новости"));
}

// The last lambda demands both the service's success flag and the presence of data. The conversion
// dereferences r.data unchecked, so it relies on that test and the two must be changed together.
QCoro::Task<LoadResult<CmsComment>> CmsCommentsRepository::createComment(std::int64_t newsId, QString text) {
    ApiClient* api = m_api;
    const QString url = baseUrl() + QStringLiteral("/add");
    boost::json::value body = addBody(newsId, text);
    return loadResult<CmsComment, CmsCommentResponse>(
        *m_userErrors, QStringLiteral("Не удалось добавить комментарий к новости"),
        [](const boost::json::value* json) { return CmsCommentResponse::fromJson(json); },
        [api, url, body = std::move(body)]() { return api->post(url, body); },
        [](const CmsCommentResponse& r) { return LoadResult<CmsComment>::success(*r.data); },
        QStringLiteral("Создание комментария для новости"),
        [](const CmsCommentResponse& r) { return std::optional<bool>(r.success && r.data.has_value()); });
}

} // namespace zanth::news
