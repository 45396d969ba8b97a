#pragma once

#include "absence_period.h"
#include "department.h"
#include "region.h"
#include "zanth_common/models/base_response.h"
#include "zanth_user.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zanth {

// A city of the ads board's city choice.
struct City {
    std::optional<std::int64_t> id;
    std::optional<QString> regionCode;
    std::optional<QString> cityName;

    static City fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const City&) const = default;
};

struct VacationLimit {
    QString vacationType;
    QString name;
    std::int64_t limit = 0;

    static VacationLimit fromJson(const boost::json::object& o);
    bool operator==(const VacationLimit&) const = default;
};

struct UserVacation {
    std::optional<QList<AbsencePeriod>> absencePeriods;
    std::optional<QList<VacationLimit>> vacationLimits;
    std::optional<std::int64_t> totalLimit;
    std::optional<QDateTime> timeUploadData;

    static UserVacation fromJson(const boost::json::object& o);
};

// One month for which a payslip exists.
struct PayslipPeriod {
    std::optional<QDateTime> periodBeginDate;
    std::optional<QDateTime> periodEndDate;

    static PayslipPeriod fromJson(const boost::json::object& o);
    bool operator==(const PayslipPeriod&) const = default;
    // The dates alone ("yyyy-MM-dd"), each only when present: the payslip download's query.
    boost::json::object toJson() const;
    // The begin date's month and year in Russian, capitalised; "" without a begin date.
    QString name() const;
};

struct PayslipPeriods {
    QList<PayslipPeriod> rlList;
    // Throws json::ReadError when "rlList" is missing or not a list of objects.
    static PayslipPeriods fromJson(const boost::json::object& o);
};

struct UserEntryStatistics {
    std::int64_t id = 0;
    std::optional<QString> userPrincipalName;
    std::optional<QString> fio;
    std::optional<QString> personnelNumber;
    std::optional<QString> vsp;
    std::optional<QString> ssp;
    // Only a number with a fraction (seconds since the epoch) gives a date.
    std::optional<QDateTime> lastDate;

    static UserEntryStatistics fromJson(const boost::json::object& o);
    bool operator==(const UserEntryStatistics&) const = default;
};

// The replies. Each reader throws json::ReadError on a wrongly typed value.
struct UserResponse : BaseResponse {
    std::optional<ZanthUser> data;
    static UserResponse fromJson(const boost::json::value* json);
};

struct UserListResponse : BaseListResponse {
    QList<ZanthUser> data;
    static UserListResponse fromJson(const boost::json::value* json);
};

struct DepartmentsListResponse : BaseListResponse {
    QList<Department> data;
    static DepartmentsListResponse fromJson(const boost::json::value* json);
};

struct CitiesResponse : BaseListResponse {
    QList<City> data;
    static CitiesResponse fromJson(const boost::json::value* json);
    boost::json::object toJson() const;
};

struct UserVacationResponse : BaseResponse {
    std::optional<UserVacation> data;
    static UserVacationResponse fromJson(const boost::json::value* json);
};

struct PayslipPeriodsResponse : BaseResponse {
    std::optional<PayslipPeriods> data;
    static PayslipPeriodsResponse fromJson(const boost::json::value* json);
};

// "data" is read and dropped: only the envelope is kept.
struct UserEntryStatisticsResponse : BaseResponse {
    static UserEntryStatisticsResponse fromJson(const boost::json::value* json);
};

size_t qHash(const City& city, size_t seed = 0);

} // namespace zanth
