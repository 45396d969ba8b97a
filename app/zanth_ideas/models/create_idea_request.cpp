/*
 * Writes the request key by key, with the enums in the same wire text that the idea itself uses.
 */
#include "zanth_ideas/models/create_idea_request.h"

#include "zanth_common/utils/json.h"

namespace zanth::ideas {

boost::json::object CreateIdeaRequest::toJson() const {
    boost::json::object o;
    if (id)
        o["id"] = *id;
    o["sName"] = json::fromQString(name);
    o["sDescription"] = json::fromQString(description);
    if (expectedEffect)
        o["sExpected"] = json::fromQString(*expectedEffect);
    // The category writes null for a missing parent or file, unlike the optional fields of this
    // body, whose keys are left out.
    o["category"] = category.toJson();
    o["isMyRegion"] = isMyRegion;
    o["effectType"] = json::fromQString(effectTypeWire(effectType));
    if (economicEffect)
        o["economicEffect"] = economicEffect->toJson();
    o["hasFiles"] = hasFiles;
    o["status"] = json::fromQString(ideaStatusWire(status));
    return o;
}

} // namespace zanth::ideas
