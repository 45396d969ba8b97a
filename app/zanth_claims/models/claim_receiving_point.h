#pragma once

#include "zanth_claims/models/claim_enums.h"
#include "zanth_common/models/base_response.h"

#include <QList>
#include <QString>

#include <boost/json/object.hpp>

namespace zanth::claims {

// An office that hands out the documents of work-and-salary claims.
struct ClaimReceivingPoint {
    std::int64_t id = 0;
    QString namePoint;
    QString regionName;
    QString regionId;
    QString deliverySchedule;
    QList<ClaimType> claimType;

    // A type code outside the table fails the reading: the point would be offered for the wrong claims.
    static ClaimReceivingPoint fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const ClaimReceivingPoint&) const = default;
};

struct ClaimReceivingPointResponse : BaseListResponse {
    QList<ClaimReceivingPoint> data;
    static ClaimReceivingPointResponse fromJson(const boost::json::object& o);
};

} // namespace zanth::claims
