#pragma once

#include "zanth_tasks/models/task_status.h"

#include <QRgb>
#include <QString>

#include <boost/json/object.hpp>

#include <cstdint>
#include <optional>

namespace zanth::tasks {

// A project of the task service: the tasks' folder, with its colour.
struct TaskProject {
    std::optional<std::int64_t> id;
    QString name;
    // Black at 45 % opacity unless the service gives one.
    QRgb color = 0x73000000;
    std::int64_t taskCount = 0;
    std::int64_t eventCount = 0;
    TaskProjectType type = TaskProjectType::project;

    // Throws json::ReadError on a value of the wrong type, std::invalid_argument on a colour that
    // is no hexadecimal number.
    static TaskProject fromJson(const boost::json::object& json);
    boost::json::object toJson() const;

    bool operator==(const TaskProject&) const = default;
};

} // namespace zanth::tasks
