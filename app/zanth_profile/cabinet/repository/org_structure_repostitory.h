#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/services/network/http_types.h"
#include "zanth_profile/cabinet/models/employee_filters.h"

#include <QCoroTask>

namespace zanth {
class ApiClient;
class IntervalDatePickerStateLocal;
class UserErrors;
} // namespace zanth

namespace zanth::profile {

// A date range as the statistics' query: "startDate" and "endDate" as "yyyy-MM-dd", each left out
// while its date is unset (the stores never ask with such a range).
QueryParameters intervalDateToJson(const IntervalDatePickerStateLocal& range);
QueryParameters intervalDateToJson(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end);

// The manager's subordinates, their filter values and the absence statistics of the organisation
// service's "mobile" branch. Holds no state; none of the calls throws.
class OrgStructureRepostitory {
public:
    // The collaborators must outlive the repository and its requests.
    OrgStructureRepostitory(ApiClient& api, const UserErrors& userErrors);

    QString baseUrl() const;

    // The filter sets are read when the call is made: their JSON travels with the request.
    QCoro::Task<ListLoadResult<ZanthUser>> fetchSubordinates(const FiltersData* filters);
    QCoro::Task<LoadResult<FiltersLists>> fetchSubordinatesFilters();
    QCoro::Task<LoadResult<AbsenceStats>> fetchAbsenceStats(QueryParameters range, const FiltersData* filters);
    QCoro::Task<ListLoadResult<ZanthUser>> fetchAbsenceData(QueryParameters range, const FiltersData* filters,
                                                           PageInfo pageInfo);
    QCoro::Task<LoadResult<FiltersLists>> fetchAbsenceFilters(QueryParameters range);

    // The list's body: the filter set under "subordinateFilters" beside the page.
    static boost::json::object absenceDataBody(const FiltersData* filters, const PageInfo& pageInfo);

private:
    ApiClient* m_api;
    const UserErrors* m_userErrors;
};

} // namespace zanth::profile
