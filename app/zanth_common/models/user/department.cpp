#include "department.h"

#include <QHashFunctions>

namespace zanth {

Department Department::fromJson(const boost::json::object& o) {
    Department d;
    d.guid = json::string(o, "guid");
    d.name = json::string(o, "name");
    if (const auto type = json::optionalString(o, "departmentType"))
        d.departmentType = fromWire(departmentTypeWire(), *type).value_or(DepartmentType::unknown);
    d.hasChild = json::boolean(o, "hasChild", false);
    return d;
}

boost::json::object Department::toJson() const {
    return {{"guid", json::fromQString(guid)},
            {"name", json::fromQString(name)},
            {"departmentType", json::fromQString(wireOf(departmentTypeWire(), departmentType))},
            {"hasChild", hasChild}};
}

size_t qHash(const Department& d, size_t seed) {
    return qHashMulti(seed, d.guid, d.name, static_cast<int>(d.departmentType), d.hasChild);
}

QString DepartmentFilter::filterName() {
    return QStringLiteral("Отдел");
}

DepartmentFilter DepartmentFilter::fromJson(const boost::json::object* o) {
    DepartmentFilter f;
    if (!o)
        return f;
    f.id = json::string(*o, "id");
    f.name = json::string(*o, "name");
    return f;
}

boost::json::object DepartmentFilter::toJson() const {
    return {{"name", json::fromQString(name)}, {"id", json::fromQString(id)}};
}

} // namespace zanth
