#pragma once

#include <QString>

#include <optional>

namespace zanth::tasks {

enum class TaskStatus { created, inProgress, done, onConfirmation, declined, deleted };

QString taskStatusWire(TaskStatus status);
// One of the six wire strings, else none.
std::optional<TaskStatus> taskStatusFromWire(const QString& text);
// A task's "state": a missing or unknown text is a task in work.
TaskStatus readTaskStatus(const std::optional<QString>& text);

enum class TaskProjectType { task, preProject, project, projectTask };

QString taskProjectTypeWire(TaskProjectType type);
// A missing text and any but "TASK", "PRE_PROJECT" and "PROJECT_TASK" is a project.
TaskProjectType readTaskProjectType(const std::optional<QString>& text);

} // namespace zanth::tasks
