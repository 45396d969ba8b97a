#pragma once

#include "zanth_tasks/models/task.h"

#include <QDateTime>

#include <optional>

namespace zanth::tasks::model {

// One element of a task list grouped by day: a day's heading (date) or a task's row (task).
struct TaskListItem {
    TaskPtr task;
    std::optional<QDateTime> date;

    static TaskListItem ofTask(TaskPtr task) { return {std::move(task), std::nullopt}; }
    static TaskListItem ofDay(QDateTime day) { return {nullptr, std::move(day)}; }
    bool isDay() const { return date.has_value(); }
    bool operator==(const TaskListItem&) const = default;
};

} // namespace zanth::tasks::model
