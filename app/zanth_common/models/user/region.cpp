#include "region.h"

namespace zanth {

Region Region::fromJson(const boost::json::object& o) {
    Region r;
    r.id = json::string(o, "id");
    r.sShortName = json::string(o, "sShortName");
    r.sName = json::string(o, "sName");
    return r;
}

boost::json::object Region::toJson() const {
    return {{"id", json::fromQString(id)},
            {"sShortName", json::fromQString(sShortName)},
            {"sName", json::fromQString(sName)}};
}

} // namespace zanth
