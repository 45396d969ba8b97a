#pragma once

#include "zanth_tasks/models/task.h"

#include <QBindable>
#include <QList>
#include <QProperty>
#include <QString>

#include <boost/json/object.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace zanth::tasks {

// How the person criteria (assignee, author) combine.
enum class Condition { AND, OR };

// The one description of a set of tasks: a standard filter, the filter page's, a smart filter,
// the home page's tasks in work. Three wire forms: stored (a smart filter's body), search (the
// criteria of a task search) and count request (one entry of a count per filter).
class TaskFilter {
public:
    TaskFilter() = default;
    TaskFilter(const TaskFilter&) = delete;
    TaskFilter& operator=(const TaskFilter&) = delete;

    // Throws json::ReadError on an unknown condition or status, or a value of the wrong type.
    static std::shared_ptr<TaskFilter> fromJson(const boost::json::object& json);
    boost::json::object toJson() const;
    boost::json::object toJsonQuery() const;
    boost::json::object toJsonAsFilterInfoDto() const;
    // Without statuses and with isInWork false; ranges, people and the project shared.
    std::shared_ptr<TaskFilter> copyWith() const;

    // The count request's name: the title followed by the id.
    QString countName() const;
    bool isSmart() const { return id().has_value(); }

    Condition searchUserCondition = Condition::OR;
    std::optional<QList<TaskStatus>> statuses;

    // Not by isToday, isInWork, isExecutionPlanEndRange or the condition.
    bool operator==(const TaskFilter& other) const;

    ZANTH_TASKS_OBSERVABLE(bool, isExecutionPlanEndRange, setExecutionPlanEndRange, false)
    ZANTH_TASKS_OBSERVABLE(std::optional<QString>, id, setId, std::nullopt)
    ZANTH_TASKS_OBSERVABLE(std::optional<QString>, uriParam, setUriParam, std::nullopt)
    ZANTH_TASKS_OBSERVABLE(std::optional<QString>, title, setTitle, std::nullopt)
    ZANTH_TASKS_OBSERVABLE(std::optional<QDateTime>, createdAt, setCreatedAt, std::nullopt)
    ZANTH_TASKS_OBSERVABLE(std::optional<QDateTime>, updatedAt, setUpdatedAt, std::nullopt)
    ZANTH_TASKS_OBSERVABLE(bool, isInWork, setInWork, false)
    ZANTH_TASKS_OBSERVABLE(bool, isToday, setToday, false)
    ZANTH_TASKS_OBSERVABLE(bool, isCompleted, setCompleted, false)
    ZANTH_TASKS_OBSERVABLE(bool, isOpen, setOpen, false)
    ZANTH_TASKS_OBSERVABLE(bool, isImportant, setImportant, false)
    ZANTH_TASKS_OBSERVABLE(UserPtr, assignee, setAssignee, nullptr)
    ZANTH_TASKS_OBSERVABLE(UserPtr, author, setAuthor, nullptr)
    ZANTH_TASKS_OBSERVABLE(bool, isDeadline, setDeadline, false)
    ZANTH_TASKS_OBSERVABLE(RangePtr, executionPlan, setExecutionPlan, nullptr)
    ZANTH_TASKS_OBSERVABLE(RangePtr, executionFact, setExecutionFact, nullptr)
    ZANTH_TASKS_OBSERVABLE(std::optional<QString>, searchText, setSearchText, std::nullopt)
    ZANTH_TASKS_OBSERVABLE(ProjectPtr, project, setProject, nullptr)
};

using TaskFilterPtr = std::shared_ptr<TaskFilter>;

// A filter with the number of tasks the service counted for it.
class TaskFilterCount {
public:
    TaskFilterCount(TaskFilterPtr filter = nullptr, std::int64_t taskCount = 0);
    TaskFilterCount(const TaskFilterCount& other);
    TaskFilterCount& operator=(const TaskFilterCount& other);

    static TaskFilterCount fromJson(const boost::json::object& json);
    boost::json::object toJson() const;
    bool operator==(const TaskFilterCount& other) const;

    ZANTH_TASKS_OBSERVABLE(TaskFilterPtr, filter, setFilter, nullptr)
    ZANTH_TASKS_OBSERVABLE(std::int64_t, taskCount, setTaskCount, 0)
};

using TaskFilterCountPtr = std::shared_ptr<TaskFilterCount>;

// One standard filter's entry of the filter settings.
class TaskSettingData {
public:
    TaskSettingData(QString icon, QString title, std::function<void(bool)> onChanged,
                    TaskFilterCountPtr taskFilterCount, bool isEnabled);

    // Persists first, then shows.
    void triggerEnabled(bool value);

    const QString icon;
    const QString title;
    const std::function<void(bool)> onChanged;

    ZANTH_TASKS_OBSERVABLE(TaskFilterCountPtr, taskFilterCount, setTaskFilterCount, nullptr)
    ZANTH_TASKS_OBSERVABLE(bool, isEnabled, setEnabled, true)
};

using TaskSettingDataPtr = std::shared_ptr<TaskSettingData>;

struct FiltersTaskCountResponse : BaseListResponse {
    QList<FilterCount> data;
    static FiltersTaskCountResponse fromJson(const boost::json::value* json);
};

struct SmartFilterListResponse : BaseListResponse {
    QList<TaskFilterCountPtr> data;
    static SmartFilterListResponse fromJson(const boost::json::value* json);
};

struct SmartFilterResponse : BaseResponse {
    TaskFilterCountPtr data;
    std::optional<std::int64_t> taskCount;
    static SmartFilterResponse fromJson(const boost::json::value* json);
};

struct TaskProjectsResponse : BaseListResponse {
    QList<TaskProject> data;
    static TaskProjectsResponse fromJson(const boost::json::value* json);
};

} // namespace zanth::tasks
