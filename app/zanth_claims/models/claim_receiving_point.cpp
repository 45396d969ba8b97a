/*
 * Converts offices that receive claims between JSON and their struct, and reads the paged reply
 * that lists them. The reply's reader fills the common envelope first and then builds one point
 * per entry of "data". A ReadError from a single point is not caught here, so it fails the whole
 * reply.
 */
#include "claim_receiving_point.h"

#include "claim_json.h"

#include "zanth_common/utils/json.h"

namespace zanth::claims {

ClaimReceivingPoint ClaimReceivingPoint::fromJson(const boost::json::object& o) {
    ClaimReceivingPoint p;
    p.id = json::integer(o, "id", 0);
    p.namePoint = json::string(o, "namePoint");
    p.regionName = json::string(o, "regionName");
    p.regionId = json::string(o, "regionId");
    p.deliverySchedule = json::string(o, "deliverySchedule");
    // Codes keep the order and the repeats of the reply. A missing list gives a point with no
    // claim types, while a single unknown code throws.
    for (const QString& code : detail::readTexts(o, "claimType")) {
        const std::optional<ClaimType> type = claimTypeFromString(code);
        if (!type)
            throw json::ReadError("unknown claim type \"" + code.toStdString() + "\"");
        p.claimType << *type;
    }
    return p;
}

boost::json::object ClaimReceivingPoint::toJson() const {
    boost::json::array types;
    // Types go out through claimType2Str, the counterpart of the claimTypeFromString used in
    // fromJson.
    for (ClaimType type : claimType)
        types.push_back(json::fromQString(claimType2Str(type)));
    return {
        {"id", id},
        {"namePoint", json::fromQString(namePoint)},
        {"regionName", json::fromQString(regionName)},
        {"regionId", json::fromQString(regionId)},
        {"deliverySchedule", json::fromQString(deliverySchedule)},
        {"claimType", std::move(types)},
    };
}

ClaimReceivingPointResponse ClaimReceivingPointResponse::fromJson(const boost::json::object& o) {
    ClaimReceivingPointResponse r;
    readListEnvelope(o, r);
    if (const boost::json::array* list = detail::objectList(o, "data")) {
        for (const boost::json::value& element : *list)
            r.data << ClaimReceivingPoint::fromJson(detail::elementObject(element));
    }
    return r;
}

} // namespace zanth::claims
