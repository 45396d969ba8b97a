/*
 * Writes the events' filter as JSON and turns the grouped reply into typed groups and back. A
 * reply is read from the outside in: the envelope, then each entry of "data" as a group, then each
 * entry of a group's "content" as an event. A json::ReadError at any depth ends the whole read, so
 * one malformed event costs the entire reply.
 */
#include "cms_events.h"

#include "zanth_common/utils/json.h"

#include <boost/json/array.hpp>

namespace zanth {

boost::json::object CmsEventsFilter::toJson() const {
    boost::json::object o = CmsBaseFilter::toJson();
    // Unset leaves the key out, which keeps "no condition" apart from an explicit false.
    if (isLiked)
        o["isLiked"] = *isLiked;
    return o;
}

CmsActivitiesByCategory CmsActivitiesByCategory::fromJson(const boost::json::object& json) {
    CmsActivitiesByCategory group;
    group.category = json::string(json, "category");
    // Kept as sent and not checked against the list: a total of 12 beside three events is normal.
    group.total = json::integer(json, "total", 0);
    if (const boost::json::array* list = json::optionalArray(json, "content"))
        for (const boost::json::value& item : *list)
            group.content.push_back(BaseCmsActivity::fromJson(cmsjson::asObject(item, "content")));
    return group;
}

boost::json::object CmsActivitiesByCategory::toJson() const {
    boost::json::array events;
    events.reserve(std::size_t(content.size()));
    for (const BaseCmsActivity& event : content)
        events.push_back(event.toJson());
    return boost::json::object{
        {"category", json::fromQString(category)}, {"total", total}, {"content", std::move(events)}};
}

CmsActivitiesByCategoryResponse CmsActivitiesByCategoryResponse::fromJson(const boost::json::value* json) {
    CmsActivitiesByCategoryResponse r;
    // No reply and a JSON null both give a response with data unset, while an empty "data" array
    // gives a set but empty list.
    if (!json || json->is_null())
        return r;
    if (!json->is_object())
        throw json::ReadError("the reply is not a JSON object");
    const boost::json::object& o = json->as_object();
    readEnvelope(o, r);
    if (const boost::json::array* list = json::optionalArray(o, "data")) {
        QList<CmsActivitiesByCategory> groups;
        for (const boost::json::value& item : *list)
            groups.push_back(CmsActivitiesByCategory::fromJson(cmsjson::asObject(item, "data")));
        r.data = std::move(groups);
    }
    return r;
}

} // namespace zanth
