#pragma once

#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/models/content/cms_news.h"
#include "zanth_common/models/content/cms_story.h"
#include "zanth_common/models/dynamic_config.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/services/network/http_types.h"

#include <QCoroTask>

#include <functional>

namespace zanth {

class ApiClient;
class UserActionsRepository;
class UserErrors;

// The base of every content repository: search, plain GETs, one item by id, likes, views, favourites.
class NewCmsRepository {
public:
    // The remote configuration loaded at the moment of the call; none before the first load.
    using ConfigSource = std::function<std::optional<DynamicConfig>()>;

    // The collaborators must outlive the repository, its copies and their requests.
    NewCmsRepository(ApiClient& api, const UserErrors& userErrors, UserActionsRepository& userActions,
                     ConfigSource configs = {});
    virtual ~NewCmsRepository() = default;

    QString baseUrl() const;
    // "appId" of the "cms" application; "" without a loaded configuration.
    QString legacyAppId() const;

    // Raw replies for the caller's runner; failures are the caller's.
    QCoro::Task<HttpReply> cmsPostUri(boost::json::object body, QueryParameters queryParams = {}) const;
    QCoro::Task<HttpReply> cmsGetUri(QString path, QueryParameters query = {}) const;
    QCoro::Task<HttpReply> loadContentById(std::int64_t id, CmsContentType type) const;
    static boost::json::object contentByIdBody(std::int64_t id, CmsContentType type);

    QCoro::Task<LoadResult<bool>> setLike(std::int64_t id, CmsContentType type = CmsContentType::news);
    QCoro::Task<LoadResult<bool>> unsetLike(std::int64_t id, CmsContentType type = CmsContentType::news);
    QCoro::Task<LoadResult<bool>> setViewed(std::int64_t id, CmsContentType type = CmsContentType::news);
    QCoro::Task<LoadResult<bool>> setFavorite(std::int64_t id, CmsContentType type = CmsContentType::news);
    QCoro::Task<LoadResult<bool>> unsetFavorite(std::int64_t id, CmsContentType type = CmsContentType::news);

protected:
    ApiClient* m_api;
    const UserErrors* m_userErrors;
    UserActionsRepository* m_userActions;
    ConfigSource m_configs;
};

// The user's favourite news, stories, activities and discounts.
class CmsFavoritesRepository : public NewCmsRepository {
public:
    using NewCmsRepository::NewCmsRepository;

    static constexpr std::int64_t kPageSize = 30;
    static boost::json::object favoritesBody(UserActionsObjType objType, std::int64_t page);

    QCoro::Task<ListLoadResult<CmsNews>> loadNews(std::int64_t page);
    QCoro::Task<ListLoadResult<CmsStory>> loadStories(std::int64_t page);
    QCoro::Task<ListLoadResult<BaseCmsActivity>> loadActivities(std::int64_t page);
    QCoro::Task<ListLoadResult<CmsDiscount>> loadDiscounts(std::int64_t page);
};

} // namespace zanth
