#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/utils/json.h"

#include <optional>

namespace zanth::motivation {

// A user's place in the points rating.
struct MotivationProfile {
    QString id;
    ZanthUser user;
    std::optional<std::int64_t> number;
    std::int64_t totalUnits = 0;
    std::optional<std::int64_t> numberCompletedTasks;

    // Throws json::ReadError without a text "id" or an object "user".
    static MotivationProfile fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const MotivationProfile& other) const {
        return id == other.id && number == other.number && totalUnits == other.totalUnits &&
               numberCompletedTasks == other.numberCompletedTasks;
    }
};

struct MotivationFaq {
    int id = 0;
    QString question;
    QString answer;
};

// The three answers of the profile's "Вопросы".
const QList<MotivationFaq>& motivationFaq();

} // namespace zanth::motivation
