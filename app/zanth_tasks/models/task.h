#pragma once

#include "zanth_common/models/base_response.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/models/zanth_date_time_range.h"
#include "zanth_tasks/models/task_project.h"
#include "zanth_tasks/models/task_status.h"

#include <QBindable>
#include <QDateTime>
#include <QTimeZone>
#include <QList>
#include <QProperty>
#include <QString>

#include <boost/json/object.hpp>

#include <cstdint>
#include <memory>
#include <optional>

namespace zanth::tasks {

// A field that notifies its observers when assigned: value(), set(), bindable().
#define ZANTH_TASKS_OBSERVABLE(Type, name, Setter, initial)                                               \
public:                                                                                                   \
    Type name() const { return m_##name.value(); }                                                        \
    void Setter(Type value) { m_##name = std::move(value); }                                              \
    QBindable<Type> bindable_##name() { return QBindable<Type>(&m_##name); }                              \
                                                                                                          \
private:                                                                                                  \
    QProperty<Type> m_##name{initial};

using UserPtr = std::shared_ptr<const ZanthUser>;
using RangePtr = std::shared_ptr<ZanthDateTimeRange>;
using ProjectPtr = std::shared_ptr<const TaskProject>;

// A completion report.
class Decision {
public:
    Decision() = default;
    Decision(std::optional<QDateTime> dateCreated, std::optional<QDateTime> dateModify, UserPtr author,
             std::optional<QString> report);
    Decision(const Decision& other);
    Decision& operator=(const Decision& other);

    // Throws json::ReadError on a value of the wrong type.
    static Decision fromJson(const boost::json::object& json);
    static Decision fromJson(const boost::json::object& json, const QTimeZone& zone);
    boost::json::object toJson() const;

    std::optional<QDateTime> dateCreated;
    std::optional<QDateTime> dateModify;
    UserPtr author;

    bool operator==(const Decision& other) const;

    ZANTH_TASKS_OBSERVABLE(std::optional<QString>, report, setReport, std::nullopt)
};

// The number of tasks one standard filter finds, matched to it by name.
class FilterCount {
public:
    FilterCount() = default;
    FilterCount(QString name, std::int64_t taskCount);
    FilterCount(const FilterCount& other);
    FilterCount& operator=(const FilterCount& other);

    static FilterCount fromJson(const boost::json::object& json);
    boost::json::object toJson() const;

    QString name;
    bool operator==(const FilterCount& other) const;

    ZANTH_TASKS_OBSERVABLE(std::int64_t, taskCount, setTaskCount, 0)
};

// A task of the task service. Observable: the stores change one in place and every screen showing
// it follows. People, ranges and the project are shared, never copied.
class Task {
public:
    Task() = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // Throws json::ReadError on a value of the wrong type (a "decisions" that is no list).
    // The dates are held in the system zone (see dates::str2DateTimeInZoneNullable); a reader of many
    // tasks passes the zone it took once.
    static std::shared_ptr<Task> fromJson(const boost::json::object& json);
    static std::shared_ptr<Task> fromJson(const boost::json::object& json, const QTimeZone& zone);
    boost::json::object toJson() const;
    // The body of "/task-project/save"; `deadline` replaces the task's own for the plan's end.
    boost::json::object toJsonQuery(const std::optional<QDateTime>& deadline = std::nullopt) const;
    std::shared_ptr<Task> copyWith() const;

    std::optional<std::int64_t> id;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updateAt;

    // The end of the plan.
    std::optional<QDateTime> deadline() const;
    // The deadline `days` calendar days on at the same local time; none without a deadline.
    std::optional<QDateTime> deadlineDaysOn(int days) const;
    // "сегодня", "завтра", "5 марта 2025", ...; empty without a deadline.
    QString deadlineFormat() const;
    bool isInProgress() const { return status() == TaskStatus::inProgress; }
    bool isDone() const { return status() == TaskStatus::done; }
    // Set by, or assigned to, the user of this UPN.
    bool isMine(const std::optional<QString>& currentUpn) const;
    bool isForMe(const std::optional<QString>& currentUpn) const;

    // By id, project, title, description, deadline, the flags, status, people, chat, source
    // message and reports; not by editor, the dates of change or the plan's start.
    bool operator==(const Task& other) const;

    ZANTH_TASKS_OBSERVABLE(QString, title, setTitle, QString())
    ZANTH_TASKS_OBSERVABLE(UserPtr, author, setAuthor, nullptr)
    ZANTH_TASKS_OBSERVABLE(UserPtr, editor, setEditor, nullptr)
    ZANTH_TASKS_OBSERVABLE(UserPtr, assignee, setAssignee, nullptr)
    ZANTH_TASKS_OBSERVABLE(RangePtr, executionPlan, setExecutionPlan, nullptr)
    ZANTH_TASKS_OBSERVABLE(RangePtr, executionFact, setExecutionFact, nullptr)
    ZANTH_TASKS_OBSERVABLE(ProjectPtr, project, setProject, nullptr)
    ZANTH_TASKS_OBSERVABLE(QString, description, setDescription, QString())
    ZANTH_TASKS_OBSERVABLE(TaskStatus, status, setStatus, TaskStatus::inProgress)
    ZANTH_TASKS_OBSERVABLE(bool, isImportant, setImportant, false)
    ZANTH_TASKS_OBSERVABLE(bool, canDelegate, setCanDelegate, false)
    ZANTH_TASKS_OBSERVABLE(bool, hasAssociatedDiscussion, setHasAssociatedDiscussion, false)
    ZANTH_TASKS_OBSERVABLE(std::optional<QString>, chatMatrixId, setChatMatrixId, std::nullopt)
    ZANTH_TASKS_OBSERVABLE(std::optional<QString>, createdByEventId, setCreatedByEventId, std::nullopt)
    ZANTH_TASKS_OBSERVABLE(QList<Decision>, decisions, setDecisions, QList<Decision>())
};

using TaskPtr = std::shared_ptr<Task>;

// People of the task service's short form; none for an absent or null value.
UserPtr readTaskUser(const boost::json::object& json, boost::json::string_view key);
// A range {"start", "end"} read into local times; none for an absent or null value.
RangePtr readRange(const boost::json::object& json, boost::json::string_view key);
RangePtr readRange(const boost::json::object& json, boost::json::string_view key, const QTimeZone& zone);
std::optional<QDateTime> readDate(const boost::json::object& json, boost::json::string_view key);
std::optional<QDateTime> readDate(const boost::json::object& json, boost::json::string_view key,
                                  const QTimeZone& zone);
// The date as a UTC text under the key; nothing for no date.
void putUtcDate(boost::json::object& json, boost::json::string_view key, const std::optional<QDateTime>& value);

// Shared values are equal when both are absent or their values are equal.
template <typename T> bool samePointee(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
    if (!a || !b)
        return !a && !b;
    return a == b || *a == *b;
}

struct TasksResponse : BaseListResponse {
    QList<TaskPtr> data;
    static TasksResponse fromJson(const boost::json::value* json);
};

struct TaskResponse : BaseResponse {
    TaskPtr data;
    static TaskResponse fromJson(const boost::json::value* json);
};

} // namespace zanth::tasks
