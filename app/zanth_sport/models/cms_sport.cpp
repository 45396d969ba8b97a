/*
 * Reads, writes and compares a sport item by joining two bases: BaseCmsModel for the common
 * content fields and CmsPublication for the publication fields. An item built by the constructor
 * and one read from sparse JSON both end up with the sport type and a sport summary.
 */
#include "cms_sport.h"

#include "zanth_common/utils/json.h"

namespace zanth::sport {

namespace {

std::shared_ptr<UserActionsSummary> emptySportSummary() {
    auto summary = std::make_shared<UserActionsSummary>();
    summary->objType = UserActionsObjType::sport;
    return summary;
}

} // namespace

CmsSport::CmsSport() {
    contentType = CmsContentType::sport;
    summary = emptySportSummary();
}

CmsSport CmsSport::fromJson(const boost::json::object& o) {
    CmsSport item;
    readBase(o, item, ReadKeys{true, true, true});
    // A missing "type" and an explicit null are treated alike, and so is "summary" below.
    if (const auto* type = o.if_contains("type"); !type || type->is_null())
        item.contentType = CmsContentType::sport;
    if (const auto* summary = o.if_contains("summary"); !summary || summary->is_null())
        item.summary = emptySportSummary();
    // Without attributes the pointer gets no value here, so readers must test it before use.
    if (const auto* v = o.if_contains("additionalAttributes"); v && !v->is_null())
        item.attributes = std::make_shared<const CmsAttributes>(
            CmsAttributes::fromJson(cmsjson::asObject(*v, "additionalAttributes")));
    item.readPublication(o);
    return item;
}

boost::json::object CmsSport::toJson() const {
    boost::json::object o = BaseCmsModel::toJson();
    writePublication(o);
    return o;
}

std::optional<QString> CmsSport::discussionRoom() const {
    // An empty id counts as no room, so a caller need test only the optional.
    if (!messengerChannelId || messengerChannelId->isEmpty())
        return std::nullopt;
    return messengerChannelId;
}

bool CmsSport::operator==(const CmsSport& b) const {
    return BaseCmsModel::operator==(b) && samePublication(b);
}

} // namespace zanth::sport
