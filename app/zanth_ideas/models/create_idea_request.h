#pragma once

#include "zanth_ideas/models/idea.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <optional>

namespace zanth::ideas {

// The body of the create and the edit call; it is only written. It has no key for the comment.
struct CreateIdeaRequest {
    std::optional<std::int64_t> id;
    QString name;
    QString description;
    std::optional<QString> expectedEffect;
    IdeaCategory category;
    bool isMyRegion = false;
    IdeaEffectType effectType = IdeaEffectType::quality;
    std::optional<IdeaEconomicEffect> economicEffect;
    bool hasFiles = false;
    IdeaStatus status = IdeaStatus::registered;

    // "id", "sName", "sDescription", "sExpected", "category", "isMyRegion", "effectType",
    // "economicEffect", "hasFiles", "status"; the absent optional ones left out.
    boost::json::object toJson() const;
    bool operator==(const CreateIdeaRequest&) const = default;
};

} // namespace zanth::ideas
