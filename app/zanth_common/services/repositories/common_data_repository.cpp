#include "common_data_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"

namespace zanth {

namespace {

ListLoadResult<City> citiesResult(const CitiesResponse& response) {
    return ListLoadResult<City>::success(response.data, response.total, response.page, response.limit);
}

} // namespace

CommonDataRepository::CommonDataRepository(ApiClient& api, const UserErrors& userErrors)
    : m_api(&api), m_userErrors(&userErrors) {}

QString CommonDataRepository::baseUrl() const {
    return m_api->backendUrl() + QStringLiteral("/lumo-user-auth/api/v1");
}

QCoro::Task<ListLoadResult<City>> CommonDataRepository::fetchCities() {
    const QString url = baseUrl() + QStringLiteral("/city/list");
    ApiClient* api = m_api;
    return loadListResult<City, CitiesResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить список городов"),
        [](const boost::json::value* json) { return CitiesResponse::fromJson(json); },
        [api, url]() { return api->get(url); }, &citiesResult, QStringLiteral("Загрузка списка городов"));
}

QCoro::Task<ListLoadResult<City>> CommonDataRepository::fetchFavoriteCities() {
    const QString url = baseUrl() + QStringLiteral("/city/favorites");
    ApiClient* api = m_api;
    return loadListResult<City, CitiesResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить список избранных городов"),
        [](const boost::json::value* json) { return CitiesResponse::fromJson(json); },
        [api, url]() { return api->get(url); }, &citiesResult,
        QStringLiteral("Загрузка списка избранных городов"));
}

} // namespace zanth
