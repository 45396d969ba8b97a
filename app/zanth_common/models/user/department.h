#pragma once

#include "user_enums.h"
#include "zanth_common/utils/json.h"

#include <QString>

namespace zanth {

// An organisational unit.
struct Department {
    QString guid;
    QString name;
    DepartmentType departmentType = DepartmentType::unknown;
    bool hasChild = false;

    // Throws json::ReadError on a wrongly typed value; an unknown type is `unknown`.
    static Department fromJson(const boost::json::object& o);
    boost::json::object toJson() const;
    bool operator==(const Department&) const = default;
};

size_t qHash(const Department& department, size_t seed = 0);

// The department item of the subordinates filters.
struct DepartmentFilter {
    QString id;
    QString name;

    static QString filterName();
    // An absent object reads as empty; absent values are "".
    static DepartmentFilter fromJson(const boost::json::object* o);
    boost::json::object toJson() const;
    bool operator==(const DepartmentFilter&) const = default;
};

} // namespace zanth
