#pragma once

#include "zanth_common/utils/json.h"

#include <QString>

namespace zanth {

// The region of an employee record, an idea or a vote. It has no value equality: holders
// compare the shared object itself.
struct Region {
    QString id;
    QString sShortName;
    QString sName;

    static Region fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
};

} // namespace zanth
