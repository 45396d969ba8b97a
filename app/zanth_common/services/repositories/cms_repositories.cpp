#include "cms_repositories.h"

#include "user_actions_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"

namespace zanth {

namespace {

template <typename T>
QCoro::Task<ListLoadResult<T>> loadFavorites(const NewCmsRepository& repository, const UserErrors& userErrors,
                                             UserActionsObjType objType, std::int64_t page,
                                             QString failureText, QString operationName) {
    boost::json::object body = CmsFavoritesRepository::favoritesBody(objType, page);
    const NewCmsRepository copy = repository;
    return loadListResult<T, CmsListResponse<T>>(
        userErrors, std::move(failureText),
        [](const boost::json::value* json) { return CmsListResponse<T>::fromJson(json); },
        [copy, body = std::move(body)]() { return copy.cmsPostUri(body); },
        [](const CmsListResponse<T>& r) {
            return ListLoadResult<T>::success(r.data, r.total, r.page, r.limit);
        },
        std::move(operationName));
}

} // namespace

NewCmsRepository::NewCmsRepository(ApiClient& api, const UserErrors& userErrors,
                                   UserActionsRepository& userActions, ConfigSource configs)
    : m_api(&api), m_userErrors(&userErrors), m_userActions(&userActions), m_configs(std::move(configs)) {}

QString NewCmsRepository::baseUrl() const {
    return m_api->backendUrl() + QStringLiteral("/lumo-cms/api/v1/content");
}

QString NewCmsRepository::legacyAppId() const {
    if (m_configs)
        if (const auto config = m_configs())
            if (const auto& cms = config->mobile().apps.cms)
                return cms->appId;
    return QStringLiteral("");
}

QCoro::Task<HttpReply> NewCmsRepository::cmsPostUri(boost::json::object body,
                                                    QueryParameters queryParams) const {
    QueryParameters query{{QStringLiteral("mobile"), QStringLiteral("true")}};
    for (const auto& entry : queryParams) {
        if (entry.first == QLatin1String("mobile"))
            query.first().second = entry.second;
        else
            query.push_back(entry);
    }
    return m_api->post(baseUrl() + QStringLiteral("/search"), boost::json::value(std::move(body)),
                       RequestOptions(), std::move(query));
}

QCoro::Task<HttpReply> NewCmsRepository::cmsGetUri(QString path, QueryParameters query) const {
    return m_api->get(baseUrl() + path, RequestOptions(), std::move(query));
}

boost::json::object NewCmsRepository::contentByIdBody(std::int64_t id, CmsContentType type) {
    return boost::json::object{
        {"contentInfo",
         boost::json::object{{"id", id}, {"type", json::fromQString(cmsContentTypeName(type))}}},
        {"pageInfo", boost::json::object{{"page", 0}, {"limit", 1}}}};
}

QCoro::Task<HttpReply> NewCmsRepository::loadContentById(std::int64_t id, CmsContentType type) const {
    return cmsPostUri(contentByIdBody(id, type));
}

QCoro::Task<LoadResult<bool>> NewCmsRepository::setLike(std::int64_t id, CmsContentType type) {
    return m_userActions->setLike(QString::number(id), UserActionsObjTypeExt::fromType(type));
}

QCoro::Task<LoadResult<bool>> NewCmsRepository::unsetLike(std::int64_t id, CmsContentType type) {
    return m_userActions->unsetLike(QString::number(id), UserActionsObjTypeExt::fromType(type));
}

QCoro::Task<LoadResult<bool>> NewCmsRepository::setViewed(std::int64_t id, CmsContentType type) {
    return m_userActions->markAsViewed(QString::number(id), UserActionsObjTypeExt::fromType(type));
}

QCoro::Task<LoadResult<bool>> NewCmsRepository::setFavorite(std::int64_t id, CmsContentType type) {
    return m_userActions->setFavorite(QString::number(id), UserActionsObjTypeExt::fromType(type),
                                      SystemCode::LUMO_CMS);
}

QCoro::Task<LoadResult<bool>> NewCmsRepository::unsetFavorite(std::int64_t id, CmsContentType type) {
    return m_userActions->unsetFavorite(QString::number(id), UserActionsObjTypeExt::fromType(type),
                                        SystemCode::LUMO_CMS);
}

boost::json::object CmsFavoritesRepository::favoritesBody(UserActionsObjType objType, std::int64_t page) {
    return boost::json::object{
        {"contentInfo",
         boost::json::object{{"type", json::fromQString(toJsonValue(objType))}, {"isFavorite", true}}},
        {"pageInfo", boost::json::object{{"size", kPageSize}, {"page", page}}}};
}

QCoro::Task<ListLoadResult<CmsNews>> CmsFavoritesRepository::loadNews(std::int64_t page) {
    return loadFavorites<CmsNews>(*this, *m_userErrors, UserActionsObjType::news, page,
                                  QStringLiteral("Не удалось загрузить избранные новости"),
                                  QStringLiteral("Загрузка избранных новостей"));
}

QCoro::Task<ListLoadResult<CmsStory>> CmsFavoritesRepository::loadStories(std::int64_t page) {
    return loadFavorites<CmsStory>(*this, *m_userErrors, UserActionsObjType::stories, page,
                                   QStringLiteral("Не удалось загрузить избранные истории"),
                                   QStringLiteral("Загрузка избранных историй"));
}

QCoro::Task<ListLoadResult<BaseCmsActivity>> CmsFavoritesRepository::loadActivities(std::int64_t page) {
    return loadFavorites<BaseCmsActivity>(*this, *m_userErrors, UserActionsObjType::events, page,
                                          QStringLiteral("Не удалось загрузить избранные мероприятия"),
                                          QStringLiteral("Загрузка избранных мероприятия"));
}

QCoro::Task<ListLoadResult<CmsDiscount>> CmsFavoritesRepository::loadDiscounts(std::int64_t page) {
    return loadFavorites<CmsDiscount>(*this, *m_userErrors, UserActionsObjType::discounts, page,
                                      QStringLiteral("Не удалось загрузить избранные скидки и льготы"),
                                      QStringLiteral("Загрузка избранных скидкок и льгот"));
}

} // namespace zanth
