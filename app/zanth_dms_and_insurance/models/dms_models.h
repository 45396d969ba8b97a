#pragma once

#include "zanth_common/models/base_response.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <boost/json/object.hpp>

#include <cstdint>
#include <optional>

namespace zanth::dms {

// One medical insurance programme; `cost` is its yearly cost in roubles.
struct DmsProgram {
    std::int64_t id = 0;
    QString name;
    double cost = 0;

    // The cost is any JSON number; a text or another kind fails the reading.
    static DmsProgram fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const DmsProgram&) const = default;
};

// The employee's medical policy. The dates are never empty: a missing or unreadable one is the
// app clock's now, rounded up to five minutes.
struct Dms {
    std::optional<std::int64_t> id;
    std::optional<QString> userPrincipalName;
    std::optional<QString> personnelNumber;
    QDateTime startDate;
    QDateTime endDate;
    std::optional<QString> policyNumber;
    std::optional<DmsProgram> dmsProgram;
    std::optional<QString> location;
    std::optional<QString> status;

    static Dms fromJson(const boost::json::object& o);
    // Only the present keys; the dates in UTC.
    boost::json::object toJson() const;
    bool operator==(const Dms&) const = default;
};

struct DmsResponse : BaseListResponse {
    std::optional<Dms> data;
    static DmsResponse fromJson(const boost::json::value* json);
    boost::json::object toJson() const;
};

struct DmsProgramsResponse : BaseResponse {
    QList<DmsProgram> data;
    static DmsProgramsResponse fromJson(const boost::json::value* json);
    boost::json::object toJson() const;
};

// One calculation of the surcharge calculator, kept in memory only.
struct CalculateHistory {
    DmsProgram dmsProgram;
    QString surchargeAmount;
    bool operator==(const CalculateHistory&) const = default;
};

enum class DmsAndInsuranceType { dmsPolicy, travelInsurance, accidentInsurance, lifeInsurance };

inline constexpr DmsAndInsuranceType kDmsAndInsuranceTypes[] = {
    DmsAndInsuranceType::dmsPolicy, DmsAndInsuranceType::travelInsurance, DmsAndInsuranceType::accidentInsurance,
    DmsAndInsuranceType::lifeInsurance};

QString dmsAndInsuranceTitle(DmsAndInsuranceType type);
QString dmsAndInsuranceImage(DmsAndInsuranceType type);
QString dmsAndInsuranceRouteValue(DmsAndInsuranceType type);
// Exact values only; any other text, the empty one included, is the travel insurance.
DmsAndInsuranceType dmsAndInsuranceFromRouteValue(const QString& value);

} // namespace zanth::dms

Q_DECLARE_METATYPE(zanth::dms::DmsAndInsuranceType)
