#include "absence_period.h"

#include "user_json_support.h"
#include "zanth_common/utils/dates.h"

#include <QHashFunctions>

namespace zanth {

namespace {

boost::json::value dateOrNull(const std::optional<QDateTime>& value) {
    if (!value)
        return nullptr;
    return json::fromQString(dates::dateTime2UtcIso8601(*value));
}

} // namespace

AbsencePeriod AbsencePeriod::fromJson(const boost::json::object& o) {
    AbsencePeriod p;
    p.personalNumber = json::string(o, "personalNumber");
    p.nameAbsence = json::string(o, "nameAbsence");
    p.typeAbsence = json::string(o, "typeAbsence");
    p.beginDate = userjson::localDateOrNone(o, "beginDate");
    p.endDate = userjson::localDateOrNone(o, "endDate");
    return p;
}

boost::json::object AbsencePeriod::toJson() const {
    return {{"personalNumber", json::fromQString(personalNumber)},
            {"nameAbsence", json::fromQString(nameAbsence)},
            {"typeAbsence", json::fromQString(typeAbsence)},
            {"beginDate", dateOrNull(beginDate)},
            {"endDate", dateOrNull(endDate)}};
}

size_t qHash(const AbsencePeriod& p, size_t seed) {
    return qHashMulti(seed, p.personalNumber, p.nameAbsence, p.typeAbsence, p.beginDate.value_or(QDateTime()),
                      p.endDate.value_or(QDateTime()));
}

} // namespace zanth
