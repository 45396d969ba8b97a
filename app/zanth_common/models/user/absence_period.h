#pragma once

#include "zanth_common/utils/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zanth {

// One absence of an employee. Dates that do not parse are absent, never an error.
struct AbsencePeriod {
    QString personalNumber;
    QString nameAbsence;
    QString typeAbsence;
    std::optional<QDateTime> beginDate;
    std::optional<QDateTime> endDate;

    static AbsencePeriod fromJson(const boost::json::object& o);
    // All five keys; absent dates as null.
    boost::json::object toJson() const;
    bool operator==(const AbsencePeriod&) const = default;
};

size_t qHash(const AbsencePeriod& period, size_t seed = 0);

} // namespace zanth
