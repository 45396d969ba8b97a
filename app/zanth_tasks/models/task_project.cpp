/*
 * Reads and writes a project under one set of keys, also as the "project" of a stored filter.
 */
#include "zanth_tasks/models/task_project.h"

#include "zanth_common/utils/helpers.h"
#include "zanth_common/utils/json.h"

namespace zanth::tasks {

TaskProject TaskProject::fromJson(const boost::json::object& json) {
    TaskProject project;
    project.taskCount = json::integer(json, "taskCount", 0);
    project.eventCount = json::integer(json, "eventCount", 0);
    // An absent id stays empty instead of becoming 0, because TaskFilter::toJsonQuery sends any id
    // that is set as the parent.
    if (const boost::json::value* id = json.if_contains("id"); !json::isAbsent(id))
        project.id = json::integer(json, "id", 0);
    project.name = json::string(json, "name");
    // Without a colour the struct's default remains, and toJson then writes that default out.
    if (const auto color = json::optionalString(json, "color"))
        project.color = helpers::colorFromHex(*color);
    project.type = readTaskProjectType(json::optionalString(json, "type"));
    return project;
}

boost::json::object TaskProject::toJson() const {
    boost::json::object json;
    if (id)
        json["id"] = *id;
    json["name"] = json::fromQString(name);
    json["color"] = json::fromQString(helpers::colorToString(color));
    json["taskCount"] = taskCount;
    json["eventCount"] = eventCount;
    json["type"] = json::fromQString(taskProjectTypeWire(type));
    return json;
}

} // namespace zanth::tasks
