#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_news/models/cms_comment.h"

#include <QCoroTask>

namespace zanth {
class ApiClient;
class UserErrors;
} // namespace zanth

namespace zanth::news {

// The history service's client for the comments of news: a page of an item's comments, newest
// first, and a new comment. It keeps nothing between calls.
class CmsCommentsRepository {
public:
    static constexpr std::int64_t kPageSize = 50;

    // The collaborators must outlive the repository and its requests.
    CmsCommentsRepository(ApiClient& api, const UserErrors& userErrors);
    virtual ~CmsCommentsRepository() = default;

    static boost::json::object searchBody(std::int64_t newsId, std::int64_t page);
    static boost::json::object addBody(std::int64_t newsId, const QString& text);

    virtual QCoro::Task<ListLoadResult<CmsComment>> fetchComments(std::int64_t newsId, std::int64_t page);
    // The comment as the service made it, with the status it gave; a reply without one fails.
    virtual QCoro::Task<LoadResult<CmsComment>> createComment(std::int64_t newsId, QString text);

private:
    QString baseUrl() const;

    ApiClient* m_api;
    const UserErrors* m_userErrors;
};

} // namespace zanth::news
