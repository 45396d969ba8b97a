#pragma once

#include "zanth_common/models/user_preferences.h"
#include "zanth_common/utils/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zanth {

QString motivationTypeWire(MotivationType type);
std::optional<MotivationType> motivationTypeFromWire(const QString& text);

// The user's score-motivation summary.
struct UserScoreInfo {
    std::int64_t quarter = 1;
    std::int64_t month = 1;
    std::int64_t score = 0;
    QDateTime lastUpload;
    bool haveScore = false;
    bool haveScoreCurrentQuarter = false;
    QString positionType;
    QList<MotivationType> motivationType;
    std::int64_t normKpr = 0;
    std::int64_t normOpp = 0;
    std::int64_t scoreKpr = 0;
    std::int64_t scoreOpp = 0;
    bool resultNormKpr = false;
    bool resultNormOpp = false;
    std::int64_t sold = 0;
    bool thresholdAchieved = false;
    std::int64_t positionThreshold = 0;
    QString motivationRole;

    // The store's starting record.
    static UserScoreInfo initial();
    boost::json::object toJson() const;
};

// An entry of the score-motivation filters.
struct UserPosition {
    std::int64_t id = 0;
    std::optional<QString> positionName;
    std::optional<QString> extId;
    MotivationType motivationType = MotivationType::unknown;

    // Throws json::ReadError without "id" or with a "motivationType" that is none of the wire strings.
    static UserPosition fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const UserPosition&) const = default;
};

} // namespace zanth
