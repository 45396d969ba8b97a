/*
 * Maps task statuses and project types to their wire strings and back. Writing searches a table by
 * value; unknown input falls back to a default, except in taskStatusFromWire, whose empty result
 * lets a caller such as TaskFilter::fromJson refuse it.
 */
#include "zanth_tasks/models/task_status.h"

#include <array>
#include <utility>

namespace zanth::tasks {

namespace {

// Serves both directions, so a new status needs a row here and a larger array size; without a row
// it would be written as "IN_WORK".
constexpr std::array<std::pair<TaskStatus, const char*>, 6> kStatuses{{
    {TaskStatus::created, "CREATED"},
    {TaskStatus::inProgress, "IN_WORK"},
    {TaskStatus::done, "DONE"},
    {TaskStatus::onConfirmation, "ON_CONFIRMATION"},
    {TaskStatus::declined, "DECLINED"},
    {TaskStatus::deleted, "DELETED"},
}};

// Used for writing only. readTaskProjectType compares the texts itself, so a new type has to be
// added in both places.
constexpr std::array<std::pair<TaskProjectType, const char*>, 4> kProjectTypes{{
    {TaskProjectType::task, "TASK"},
    {TaskProjectType::preProject, "PRE_PROJECT"},
    {TaskProjectType::project, "PROJECT"},
    {TaskProjectType::projectTask, "PROJECT_TASK"},
}};

} // namespace

QString taskStatusWire(TaskStatus status) {
    for (const auto& [value, wire] : kStatuses) {
        if (value == status)
            return QString::fromLatin1(wire);
    }
    return QStringLiteral("IN_WORK");
}

std::optional<TaskStatus> taskStatusFromWire(const QString& text) {
    for (const auto& [value, wire] : kStatuses) {
        if (text == QLatin1String(wire))
            return value;
    }
    return std::nullopt;
}

TaskStatus readTaskStatus(const std::optional<QString>& text) {
    if (!text)
        return TaskStatus::inProgress;
    return taskStatusFromWire(*text).value_or(TaskStatus::inProgress);
}

QString taskProjectTypeWire(TaskProjectType type) {
    for (const auto& [value, wire] : kProjectTypes) {
        if (value == type)
            return QString::fromLatin1(wire);
    }
    return QStringLiteral("PROJECT");
}

TaskProjectType readTaskProjectType(const std::optional<QString>& text) {
    // Comparing an empty optional with a string gives false, so a missing text falls through to
    // the last return without a check.
    if (text == QStringLiteral("TASK"))
        return TaskProjectType::task;
    if (text == QStringLiteral("PRE_PROJECT"))
        return TaskProjectType::preProject;
    if (text == QStringLiteral("PROJECT_TASK"))
        return TaskProjectType::projectTask;
    return TaskProjectType::project;
}

} // namespace zanth::tasks
