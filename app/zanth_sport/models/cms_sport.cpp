#include "cms_sport.h"

#include "zanth_common/utils/json.h"

namespace zanth::sport {

namespace {

std::shared_ptr<UserActionsSummary> emptySportSummary() {
    auto summary = std::make_shared<UserActionsSummary>();
    summary->objType = UserActionsObjType::sport;
    return summary;
}

std::optional<bool> optionalFlag(const boost::json::object& o, boost::json::string_view key) {
    const auto* v = o.if_contains(key);
    if (!v || v->is_null())
        return std::nullopt;
    return json::boolean(o, key, false);
}

} // namespace

CmsSport::CmsSport() {
    contentType = CmsContentType::sport;
    summary = emptySportSummary();
}

CmsSport CmsSport::fromJson(const boost::json::object& o) {
    CmsSport item;
    readBase(o, item, ReadKeys{true, true, true});
    if (const auto* type = o.if_contains("type"); !type || type->is_null())
        item.contentType = CmsContentType::sport;
    if (const auto* summary = o.if_contains("summary"); !summary || summary->is_null())
        item.summary = emptySportSummary();
    if (const auto* v = o.if_contains("additionalAttributes"); v && !v->is_null())
        item.attributes = std::make_shared<const CmsAttributes>(
            CmsAttributes::fromJson(cmsjson::asObject(*v, "additionalAttributes")));
    item.isPinned = json::boolean(o, "isPinned", false);
    item.successNotification = json::boolean(o, "successNotification", false);
    item.isSentNotification = optionalFlag(o, "isSentNotification");
    item.messageNotification = optionalFlag(o, "messageNotification");
    item.topicNotification = optionalFlag(o, "topicNotification");
    item.deleted = json::boolean(o, "deleted", false);
    if (const auto* v = o.if_contains("folderId"); v && !v->is_null())
        item.folderId = json::integer(o, "folderId", 0);
    if (const auto* list = json::optionalArray(o, "regions"))
        for (const auto& region : *list)
            item.regions.push_back(CmsRegion::fromJson(cmsjson::asObject(region, "regions")));
    item.sections = json::string(o, "sections");
    item.inArchiveDate = cmsjson::date(o, "inArchiveDate");
    return item;
}

boost::json::object CmsSport::toJson() const {
    boost::json::object o = BaseCmsModel::toJson();
    o["isPinned"] = isPinned;
    o["successNotification"] = successNotification;
    if (isSentNotification)
        o["isSentNotification"] = *isSentNotification;
    if (messageNotification)
        o["messageNotification"] = *messageNotification;
    if (topicNotification)
        o["topicNotification"] = *topicNotification;
    o["deleted"] = deleted;
    if (folderId)
        o["folderId"] = *folderId;
    boost::json::array list;
    for (const CmsRegion& region : regions)
        list.push_back(region.toJson());
    o["regions"] = std::move(list);
    o["sections"] = json::fromQString(sections);
    cmsjson::putDate(o, "inArchiveDate", inArchiveDate);
    return o;
}

std::optional<QString> CmsSport::discussionRoom() const {
    if (!messengerChannelId || messengerChannelId->isEmpty())
        return std::nullopt;
    return messengerChannelId;
}

bool CmsSport::operator==(const CmsSport& b) const {
    return BaseCmsModel::operator==(b) && isPinned == b.isPinned && successNotification == b.successNotification &&
           isSentNotification == b.isSentNotification && messageNotification == b.messageNotification &&
           topicNotification == b.topicNotification && deleted == b.deleted && folderId == b.folderId &&
           regions == b.regions && sections == b.sections && inArchiveDate == b.inArchiveDate;
}

} // namespace zanth::sport
