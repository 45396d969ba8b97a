/*
 * Turns the cabinet's data requests into HTTP calls and hands them to the shared load runners.
 * Each fetch supplies an error text, a JSON parser, a lambda that sends the request, a mapper from
 * response to result, and a description of the operation. URLs, bodies and date ranges are
 * prepared during the call and captured by value, so the returned task does not depend on the
 * caller's filter object. The class itself holds only two borrowed pointers.
 */
#include "org_structure_repostitory.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/ui/components/interval_date_picker_state_local.h"
#include "zanth_profile/cabinet/models/org_structure_responses.h"

namespace zanth::profile {

// A missing date is left out instead of being sent empty. With only a start the query holds just
// startDate, and with neither date it is an empty list.
QueryParameters intervalDateToJson(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end) {
    QueryParameters query;
    if (const auto text = toIsoDate(start))
        query.append({QStringLiteral("startDate"), *text});
    if (const auto text = toIsoDate(end))
        query.append({QStringLiteral("endDate"), *text});
    return query;
}

// A date field without a state object and one without a chosen value both count as "no date", so
// either drops its parameter from the query.
QueryParameters intervalDateToJson(const IntervalDatePickerStateLocal& range) {
    return intervalDateToJson(range.fromState() ? range.fromState()->value() : std::nullopt,
                              range.toState() ? range.toState()->value() : std::nullopt);
}

// Both arguments are kept as pointers and not owned, so they must outlive the repository. They
// must also outlive its running tasks, which go on using them.
OrgStructureRepostitory::OrgStructureRepostitory(ApiClient& api, const UserErrors& userErrors)
    : m_api(&api), m_userErrors(&userErrors) {}

// Built anew for each request from the client's current backend URL, so no address is cached here.
QString OrgStructureRepostitory::baseUrl() const {
    return m_api->backendUrl() + QStringLiteral("/lumo-user-auth/api/v1/mobile");
}

// Here the filters are nested beside the page info, whereas fetchSubordinates and
// fetchAbsenceStats send the filter object itself as the whole body.
boost::json::object OrgStructureRepostitory::absenceDataBody(const FiltersData* filters, const PageInfo& pageInfo) {
    return {{"subordinateFilters", filtersJson(filters)}, {"pageInfo", pageInfo.toJson()}};
}

// Each operation returns the runner's task instead of awaiting it, and its request lambda holds
// the client, not this repository.

namespace {

// Passes the total, page and limit on with the rows, so the caller of a paged request can tell how
// far it has got. Both employee lists use this mapper.
ListLoadResult<ZanthUser> usersOf(const SubordinatesResponse& response) {
    return ListLoadResult<ZanthUser>::success(response.data, response.total, response.page, response.limit);
}

// Copies only the data and leaves the other fields of the result at their defaults.
LoadResult<FiltersLists> filtersOf(const FiltersDataResponse& response) {
    LoadResult<FiltersLists> result;
    result.data = response.data;
    return result;
}

} // namespace

// The filters are turned into JSON before this function returns, so the caller may change or
// delete them while the request runs. This holds only because the function is not a coroutine
// itself. The request takes no page info.
QCoro::Task<ListLoadResult<ZanthUser>> OrgStructureRepostitory::fetchSubordinates(const FiltersData* filters) {
    ApiClient* api = m_api;
    return loadListResult<ZanthUser, SubordinatesResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить подчиненных сотрудников"),
        [](const boost::json::value* json) { return SubordinatesResponse::fromJson(json); },
        [api, url = baseUrl() + QStringLiteral("/subordinates"), body = filtersJson(filters)]() {
            // Sends a copy and keeps the captured body intact, so the lambda can be called more
            // than once with the same content.
            return api->post(url, boost::json::value(body));
        },
        usersOf, QStringLiteral("Загрузка подчиненных сотрудников"));
}

QCoro::Task<LoadResult<FiltersLists>> OrgStructureRepostitory::fetchSubordinatesFilters() {
    ApiClient* api = m_api;
    return loadResult<FiltersLists, FiltersDataResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить фильтры подчиненных сотрудников"),
        [](const boost::json::value* json) { return FiltersDataResponse::fromJson(json); },
        [api, url = baseUrl() + QStringLiteral("/subordinates/filters")]() { return api->get(url); }, filtersOf,
        QStringLiteral("Загрузка фильтров подчиненных сотрудников"));
}

// The date range travels in the query string and the filters in the POST body. The empty third
// argument only keeps the range in its place as the fourth.
QCoro::Task<LoadResult<AbsenceStats>> OrgStructureRepostitory::fetchAbsenceStats(QueryParameters range,
                                                                                 const FiltersData* filters) {
    ApiClient* api = m_api;
    return loadResult<AbsenceStats, AbsenceStatsResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить статистику отсутствия"),
        [](const boost::json::value* json) { return AbsenceStatsResponse::fromJson(json); },
        [api, url = baseUrl() + QStringLiteral("/absenceStatistics/count"), body = filtersJson(filters), range]() {
            return api->post(url, boost::json::value(body), {}, range);
        },
        [](const AbsenceStatsResponse& response) {
            LoadResult<AbsenceStats> result;
            result.data = response.data;
            return result;
        },
        QStringLiteral("Загрузка статистики отсутствия"));
}

// Asks for one page, the one named in pageInfo; going on to the next page is up to the caller. The
// page info goes into the body with the filters, while the range stays in the query as for the
// counts.
QCoro::Task<ListLoadResult<ZanthUser>> OrgStructureRepostitory::fetchAbsenceData(QueryParameters range,
                                                                                const FiltersData* filters,
                                                                                PageInfo pageInfo) {
    ApiClient* api = m_api;
    return loadListResult<ZanthUser, SubordinatesResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить сотрудников с периодами отсутствия"),
        [](const boost::json::value* json) { return SubordinatesResponse::fromJson(json); },
        [api, url = baseUrl() + QStringLiteral("/absenceStatistics/list"), body = absenceDataBody(filters, pageInfo),
         range]() { return api->post(url, boost::json::value(body), {}, range); },
        usersOf, QStringLiteral("Загрузка сотрудников с периодами отсутствия"));
}

// A GET without a body: the offered filter values depend on the date range alone, not on the
// filters already applied. A new range therefore needs a new call.
QCoro::Task<LoadResult<FiltersLists>> OrgStructureRepostitory::fetchAbsenceFilters(QueryParameters range) {
    ApiClient* api = m_api;
    return loadResult<FiltersLists, FiltersDataResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить фильтры аналитики"),
        [](const boost::json::value* json) { return FiltersDataResponse::fromJson(json); },
        [api, url = baseUrl() + QStringLiteral("/absenceStatistics/filters"), range]() {
            return api->get(url, {}, range);
        },
        filtersOf, QStringLiteral("Загрузка фильтров аналитики"));
}

} // namespace zanth::profile
