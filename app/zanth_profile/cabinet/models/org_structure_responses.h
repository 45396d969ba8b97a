#pragma once

#include "employee_filters.h"
#include "zanth_common/models/base_response.h"
#include "zanth_common/models/user/user_responses.h"
#include "zanth_common/models/user/zanth_user.h"

#include <QDateTime>

#include <optional>

namespace zanth::profile {

// The replies of the organisation service's "mobile" branch. Each reader throws json::ReadError on
// a wrongly typed value.
// The employees as every list of the user service writes them.
struct SubordinatesResponse : UserListResponse {
    static SubordinatesResponse fromJson(const boost::json::value* json) { return {UserListResponse::fromJson(json)}; }
};

struct FiltersDataResponse : BaseResponse {
    std::optional<FiltersLists> data;
    static FiltersDataResponse fromJson(const boost::json::value* json);
};

struct AbsenceStatsResponse : BaseResponse {
    std::optional<AbsenceStats> data;
    static AbsenceStatsResponse fromJson(const boost::json::value* json);
};

// "yyyy-MM-dd" of the date alone; none without a date.
std::optional<QString> toIsoDate(const std::optional<QDateTime>& date);

} // namespace zanth::profile
