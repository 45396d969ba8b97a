#include "cms_instruction.h"

namespace zanth::information {

namespace {

std::shared_ptr<UserActionsSummary> emptySummary() {
    auto summary = std::make_shared<UserActionsSummary>();
    summary->objType = UserActionsObjType::simpleInstruction;
    return summary;
}

} // namespace

CmsInstruction::CmsInstruction() { summary = emptySummary(); }

CmsInstruction CmsInstruction::fromJson(const boost::json::object& o) {
    CmsInstruction item;
    readBase(o, item, ReadKeys{});
    const auto* summary = o.if_contains("summary");
    if (!summary || summary->is_null())
        item.summary = emptySummary();
    if (const auto* attributes = o.if_contains("additionalAttributes"); attributes && !attributes->is_null())
        item.attributes = std::make_shared<const CmsAttributes>(
            CmsAttributes::fromJson(cmsjson::asObject(*attributes, "additionalAttributes")));
    return item;
}

boost::json::object CmsInstruction::toJson() const {
    // The instruction's keys in their order, then what else the base writes.
    boost::json::object o{
        {"id", id}, {"title", json::fromQString(title)}, {"section", json::fromQString(section)}};
    cmsjson::putOptional(o, "author", author);
    cmsjson::putOptional(o, "comment", comment);
    o["isImportant"] = isImportant;
    o["tags"] = cmsjson::strings(tags);
    o["canBeShared"] = canBeShared;
    if (attributes)
        o["additionalAttributes"] = attributes->toJson();
    if (eventDate)
        o["eventDate"] = eventDate->toJson();
    o["type"] = json::fromQString(cmsContentTypeText(contentType));
    cmsjson::putDate(o, "createAt", createdAt);
    cmsjson::putDate(o, "updateAt", updatedAt);
    cmsjson::putDate(o, "publishDate", publishedAt);
    cmsjson::putDate(o, "expirationDate", expiratedAt);
    o["status"] = json::fromQString(cmsPublishStatusText(publishStatus));
    o["summary"] = summary->toJson();
    for (const auto& entry : BaseCmsModel::toJson())
        if (!o.contains(entry.key()))
            o[entry.key()] = entry.value();
    return o;
}

CmsInstruction CmsInstruction::firstSteps(CmsPublishStatus status) {
    CmsInstruction entry;
    entry.id = -1;
    entry.title = QString::fromUtf8(kFirstStepsTitle);
    entry.publishStatus = status;
    return entry;
}

} // namespace zanth::information
