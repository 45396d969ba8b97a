#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/models/content/cms_base.h"

#include <optional>

namespace zanth {

// The events' content search: always of type events, by category, tag and whether the user liked
// them. The cache key is the base filter's: a filter with the like's condition shares it with the
// one without.
struct CmsEventsFilter : CmsBaseFilter {
    std::optional<bool> isLiked;

    CmsEventsFilter() { type = CmsContentType::events; }
    CmsEventsFilter(std::optional<bool> liked, std::optional<QString> sectionName, std::optional<QString> tagName)
        : CmsEventsFilter() {
        isLiked = liked;
        section = std::move(sectionName);
        tag = std::move(tagName);
    }

    // The base filter's keys, then "isLiked" when set.
    boost::json::object toJson() const;
    bool operator==(const CmsEventsFilter&) const = default;
};

// One category of the grouped reply: its name, how many events it has on the server and its
// first events.
struct CmsActivitiesByCategory {
    QString category;
    std::int64_t total = 0;
    QList<BaseCmsActivity> content;

    // Throws json::ReadError on a wrong type or a malformed event.
    static CmsActivitiesByCategory fromJson(const boost::json::object& json);
    boost::json::object toJson() const;
    bool operator==(const CmsActivitiesByCategory&) const = default;
};

// The grouped query's envelope; no "data" is no groups.
struct CmsActivitiesByCategoryResponse : BaseResponse {
    std::optional<QList<CmsActivitiesByCategory>> data;

    // Throws json::ReadError when the reply or a group is of another shape.
    static CmsActivitiesByCategoryResponse fromJson(const boost::json::value* json);
};

} // namespace zanth
