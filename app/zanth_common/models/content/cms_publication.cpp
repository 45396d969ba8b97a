/*
 * Reads, writes and compares the publication fields that content models carry beside their base.
 * The three methods cover the same ten members, so a new member has to be added to each of them.
 * Reading fills an existing object, and writing adds keys to an object the caller has begun.
 */
#include "cms_publication.h"

#include "zanth_common/utils/json.h"

namespace zanth {

namespace {

// Keeps three states apart: a missing or null key is unset, while false stays false. With putFlag
// the difference survives a write and a read.
std::optional<bool> optionalFlag(const boost::json::object& o, boost::json::string_view key) {
    if (json::isAbsent(json::find(o, key)))
        return std::nullopt;
    return json::boolean(o, key, false);
}

void putFlag(boost::json::object& o, boost::json::string_view key, const std::optional<bool>& value) {
    if (value)
        o[key] = *value;
}

} // namespace

// Expects a freshly made object: regions are appended and a missing "folderId" leaves the member
// untouched, so a second read into the same object would double its regions.
void CmsPublication::readPublication(const boost::json::object& o) {
    isPinned = json::boolean(o, "isPinned", false);
    successNotification = json::boolean(o, "successNotification", false);
    isSentNotification = optionalFlag(o, "isSentNotification");
    messageNotification = optionalFlag(o, "messageNotification");
    topicNotification = optionalFlag(o, "topicNotification");
    deleted = json::boolean(o, "deleted", false);
    if (!json::isAbsent(json::find(o, "folderId")))
        folderId = json::integer(o, "folderId", 0);
    if (const auto* list = json::optionalArray(o, "regions"))
        for (const auto& region : *list)
            regions.push_back(CmsRegion::fromJson(cmsjson::asObject(region, "regions")));
    sections = json::string(o, "sections");
    inArchiveDate = cmsjson::date(o, "inArchiveDate");
}

void CmsPublication::writePublication(boost::json::object& o) const {
    o["isPinned"] = isPinned;
    o["successNotification"] = successNotification;
    putFlag(o, "isSentNotification", isSentNotification);
    putFlag(o, "messageNotification", messageNotification);
    putFlag(o, "topicNotification", topicNotification);
    o["deleted"] = deleted;
    if (folderId)
        o["folderId"] = *folderId;
    // The array is written even without regions, as "regions": [].
    boost::json::array list;
    for (const CmsRegion& region : regions)
        list.push_back(region.toJson());
    o["regions"] = std::move(list);
    o["sections"] = json::fromQString(sections);
    cmsjson::putDate(o, "inArchiveDate", inArchiveDate);
}

// Regions are compared in order, so the same regions listed differently do not match.
bool CmsPublication::samePublication(const CmsPublication& b) const {
    return isPinned == b.isPinned && successNotification == b.successNotification &&
           isSentNotification == b.isSentNotification && messageNotification == b.messageNotification &&
           topicNotification == b.topicNotification && deleted == b.deleted && folderId == b.folderId &&
           regions == b.regions && sections == b.sections && inArchiveDate == b.inArchiveDate;
}

} // namespace zanth
