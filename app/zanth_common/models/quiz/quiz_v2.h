#pragma once

#include "zanth_common/models/user/zanth_badge.h"
#include "zanth_common/utils/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zanth {

enum class QuizStatus { draft, debug, active, archive, deleted };
enum class QuizV2Type { questionaire, test };

// Wire texts; an absent or unknown text reads as the first value.
QString quizStatusText(QuizStatus status);
QuizStatus quizStatusFromText(const QString& text);
QString quizV2TypeText(QuizV2Type type);
QuizV2Type quizV2TypeFromText(const QString& text);

// A survey or a test as the quiz service describes it. What a points task embeds of it: its name,
// kind, status, the badge and points it awards and the day it closes. The questions join it with
// the quiz screens.
struct QuizV2 {
    std::int64_t id = 0;
    QString name;
    QString accessId;
    QuizStatus status = QuizStatus::draft;
    QuizV2Type type = QuizV2Type::questionaire;
    std::optional<ZanthBadge> badge;
    std::int64_t rewardPoints = 0;
    // Local time.
    std::optional<QDateTime> endDate;

    // Throws json::ReadError on a value of the wrong kind; enumerations never fail.
    static QuizV2 fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

} // namespace zanth
