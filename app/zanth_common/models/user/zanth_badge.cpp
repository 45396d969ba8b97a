#include "zanth_badge.h"

#include "user_json_support.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/ext_date_time.h"

#include <QHashFunctions>

namespace zanth {

ZanthBadge::ZanthBadge(std::int64_t badgeId)
    : id(badgeId), assignedDate(ExtDateTime::round5Minutes(clock::now().toLocalTime())),
      m_observed(std::make_shared<Observed>()) {}

ZanthBadge ZanthBadge::fromJson(const boost::json::object& o) {
    const auto* id = o.if_contains("id");
    if (json::isAbsent(id))
        throw json::ReadError("\"id\" of a badge is missing");
    ZanthBadge badge(json::integer(o, "id", 0));
    badge.upn = json::optionalString(o, "upn");
    badge.setName(json::string(o, "name"));
    badge.setDescription(json::string(o, "description"));
    badge.assignedDate = userjson::localDateOrNow(o, "assignedDate");
    if (const auto* file = json::optionalObject(o, "fileInfo"))
        badge.fileInfo = StorageFile::fromJson(*file);
    return badge;
}

boost::json::object ZanthBadge::toJson() const {
    boost::json::object o;
    o["id"] = id;
    if (upn)
        o["upn"] = json::fromQString(*upn);
    o["name"] = json::fromQString(name());
    o["description"] = json::fromQString(description());
    o["assignedDate"] = json::fromQString(dates::dateTime2UtcIso8601(assignedDate));
    if (fileInfo)
        o["fileInfo"] = fileInfo->toJson();
    return o;
}

QString ZanthBadge::toString() const {
    return QStringLiteral("name: ") + name() + QStringLiteral(",\ndescription: ") + description();
}

bool ZanthBadge::operator==(const ZanthBadge& other) const {
    return id == other.id && upn == other.upn && name() == other.name() &&
           description() == other.description() && assignedDate == other.assignedDate &&
           fileInfo == other.fileInfo;
}

size_t qHash(const ZanthBadge& b, size_t seed) {
    return qHashMulti(seed, b.id, b.upn.value_or(QString()), b.name(), b.description(), b.assignedDate,
                      b.fileInfo.has_value(), b.fileInfo ? qHash(*b.fileInfo) : 0);
}

} // namespace zanth
