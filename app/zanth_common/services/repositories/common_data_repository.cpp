#include "common_data_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/services/service_registry.h"

namespace zanth {

namespace {

ApiClient& commonDataApi() {
    return ServiceRegistry::instance().get<ApiClient>();
}

ListLoadResult<City> citiesResult(const CitiesResponse& response) {
    return ListLoadResult<City>::success(response.data, response.total, response.page, response.limit);
}

} // namespace

QString CommonDataRepository::baseUrl() const {
    return commonDataApi().backendUrl() + QStringLiteral("/lumo-user-auth/api/v1");
}

QCoro::Task<ListLoadResult<City>> CommonDataRepository::fetchCities() {
    const QString url = baseUrl() + QStringLiteral("/city/list");
    return loadListResult<City, CitiesResponse>(
        QStringLiteral("Не удалось загрузить список городов"),
        [](const boost::json::value* json) { return CitiesResponse::fromJson(json); },
        [url]() { return commonDataApi().get(url); }, &citiesResult,
        QStringLiteral("Загрузка списка городов"));
}

QCoro::Task<ListLoadResult<City>> CommonDataRepository::fetchFavoriteCities() {
    const QString url = baseUrl() + QStringLiteral("/city/favorites");
    return loadListResult<City, CitiesResponse>(
        QStringLiteral("Не удалось загрузить список избранных городов"),
        [](const boost::json::value* json) { return CitiesResponse::fromJson(json); },
        [url]() { return commonDataApi().get(url); }, &citiesResult,
        QStringLiteral("Загрузка списка избранных городов"));
}

} // namespace zanth
