#include "user_score_info.h"

#include "user_json_support.h"
#include "zanth_common/utils/clock.h"

namespace zanth {

QString motivationTypeWire(MotivationType type) {
    switch (type) {
    case MotivationType::scoreMsb:
        return QStringLiteral("SCORE_MSB");
    case MotivationType::retail:
        return QStringLiteral("RETAIL");
    case MotivationType::unknown:
        return QStringLiteral("UNKNOWN");
    }
    return QStringLiteral("UNKNOWN");
}

std::optional<MotivationType> motivationTypeFromWire(const QString& text) {
    for (const MotivationType type :
         {MotivationType::scoreMsb, MotivationType::retail, MotivationType::unknown}) {
        if (motivationTypeWire(type) == text)
            return type;
    }
    return std::nullopt;
}

UserScoreInfo UserScoreInfo::initial() {
    UserScoreInfo info;
    info.lastUpload = clock::now();
    info.positionType = QStringLiteral("Должность");
    info.motivationType = {MotivationType::retail};
    info.motivationRole = QStringLiteral("000");
    return info;
}

boost::json::object UserScoreInfo::toJson() const {
    boost::json::array types;
    for (const MotivationType type : motivationType)
        types.push_back(json::fromQString(motivationTypeWire(type)));
    boost::json::object o;
    o["quarter"] = quarter;
    o["month"] = month;
    o["score"] = score;
    o["lastUpload"] = json::fromQString(userjson::isoAsStored(lastUpload));
    o["haveScore"] = haveScore;
    o["haveScoreCurrentQuarter"] = haveScoreCurrentQuarter;
    o["positionType"] = json::fromQString(positionType);
    o["motivationType"] = std::move(types);
    o["normKpr"] = normKpr;
    o["normOpp"] = normOpp;
    o["scoreKpr"] = scoreKpr;
    o["scoreOpp"] = scoreOpp;
    o["resultNormKpr"] = resultNormKpr;
    o["resultNormOpp"] = resultNormOpp;
    o["sold"] = sold;
    o["thresholdAchieved"] = thresholdAchieved;
    o["positionThreshold"] = positionThreshold;
    o["motivationRole"] = json::fromQString(motivationRole);
    return o;
}

UserPosition UserPosition::fromJson(const boost::json::object& o) {
    if (json::isAbsent(o.if_contains("id")))
        throw json::ReadError("\"id\" of a position is missing");
    UserPosition p;
    p.id = json::integer(o, "id", 0);
    p.positionName = json::optionalString(o, "positionName");
    p.extId = json::optionalString(o, "extId");
    const QString type = json::requiredString(o, "motivationType");
    const auto parsed = motivationTypeFromWire(type);
    if (!parsed)
        throw json::ReadError("\"motivationType\": \"" + type.left(64).toStdString() +
                              "\" is none of SCORE_MSB, RETAIL, UNKNOWN");
    p.motivationType = *parsed;
    return p;
}

boost::json::object UserPosition::toJson() const {
    boost::json::object o;
    o["id"] = id;
    o["positionName"] = userjson::orNull(positionName);
    o["extId"] = userjson::orNull(extId);
    o["motivationType"] = json::fromQString(motivationTypeWire(motivationType));
    return o;
}

} // namespace zanth
