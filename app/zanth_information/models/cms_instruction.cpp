/*
 * Builds the content service's instructions from JSON and writes them back, on top of the base
 * model's reading and writing. A new instruction starts with an empty summary of the instruction
 * type, and reading restores one when the answer has none.
 */
#include "cms_instruction.h"

namespace zanth::information {

namespace {

// A new object for each call, so two instructions do not share one summary.
std::shared_ptr<UserActionsSummary> emptySummary() {
    auto summary = std::make_shared<UserActionsSummary>();
    summary->objType = UserActionsObjType::simpleInstruction;
    return summary;
}

} // namespace

CmsInstruction::CmsInstruction() { summary = emptySummary(); }

// The base's fields come first, then the two that need more. A missing or null "summary" becomes
// an empty one, and missing or null attributes leave the field as readBase left it.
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
    // The base's keys, with "summary" after "status" as instructions write them.
    boost::json::object o = BaseCmsModel::toJson();
    // The copy is taken before the erase, which destroys the value. Boost moves the object's last
    // key into the freed place, and the key put back goes to the end.
    boost::json::value summaryJson = o["summary"];
    o.erase("summary");
    o["summary"] = std::move(summaryJson);
    return o;
}

// Made by hand with the id -1. isFirstSteps knows the entry by its title and not by this id, so
// the title must stay the shared constant.
CmsInstruction CmsInstruction::firstSteps(CmsPublishStatus status) {
    CmsInstruction entry;
    entry.id = -1;
    entry.title = QString::fromUtf8(kFirstStepsTitle);
    entry.publishStatus = status;
    return entry;
}

} // namespace zanth::information
