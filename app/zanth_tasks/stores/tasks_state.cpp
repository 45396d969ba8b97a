#include "zanth_tasks/stores/tasks_state.h"

#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_tasks/models/task_filter.h"
#include "zanth_tasks/repository/task_repository.h"
#include "zanth_tasks/stores/filtered_tasks_state.h"
#include "zanth_tasks/stores/setting_filters_state.h"
#include "zanth_tasks/stores/task_failures.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <algorithm>

namespace zanth::tasks {

namespace {

QCoro::Task<void> doneAtOnce() {
    co_return;
}

} // namespace

TasksState::TasksState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)) {
    reserveBindingStorage(this, m_tasksListLoading, m_actualTasks, m_selectedTask, m_taskLoadingError,
                          m_isEditing);
}

void TasksState::sortByDeadline(QList<TaskPtr>& tasks) {
    const QDateTime now = clock::now();
    std::stable_sort(tasks.begin(), tasks.end(), [&now](const TaskPtr& a, const TaskPtr& b) {
        return a->deadline().value_or(now) < b->deadline().value_or(now);
    });
}

bool TasksState::qualifies(const TaskPtr& task) const {
    if (!task || task->status() != TaskStatus::inProgress)
        return false;
    if (task->id && findActual(*task->id))
        return false;
    const std::optional<ZanthUser> me = m_c.settings ? m_c.settings->zanthUser() : std::nullopt;
    if (!me)
        return false;
    const auto isMe = [&me](const UserPtr& user) { return user && user->isCurrentUser(me->upn, me->email); };
    return isMe(task->author()) || isMe(task->assignee());
}

TaskPtr TasksState::findActual(std::int64_t id) const {
    for (const TaskPtr& task : m_actualTasks.value()) {
        if (task->id == id)
            return task;
    }
    return nullptr;
}

void TasksState::removeFromActual(const TaskPtr& task) {
    QList<TaskPtr> tasks = m_actualTasks;
    if (tasks.removeIf([&task](const TaskPtr& t) { return t == task || (task->id && t->id == task->id); }) > 0)
        m_actualTasks = std::move(tasks);
}

QCoro::Task<void> TasksState::initialize(bool showPreload) {
    clearError();
    if (showPreload)
        m_tasksListLoading = true;
    co_return;
}

QCoro::Task<void> TasksState::loadActualTasks() {
    const auto guard = beginAction(m_lifetime);
    {
        PropertyBatch batch;
        m_tasksListLoading = true;
        m_taskLoadingError = QString();
    }
    auto filter = std::make_shared<TaskFilter>();
    filter->statuses = QList<TaskStatus>{TaskStatus::inProgress};
    if (const std::optional<ZanthUser> me = m_c.settings ? m_c.settings->zanthUser() : std::nullopt) {
        auto user = std::make_shared<const ZanthUser>(*me);
        filter->setAuthor(user);
        filter->setAssignee(user);
    }
    auto searching = m_c.repository->searchTasks(filter, 3);
    const ListLoadResult<TaskPtr> result = co_await std::move(searching);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        QList<TaskPtr> tasks = result.items.value_or(QList<TaskPtr>());
        sortByDeadline(tasks);
        m_actualTasks = std::move(tasks);
    } else if (result.noConnection) {
        postNoConnection(this, [this] { return loadActualTasks(); }, "TasksState::loadActualTasks");
    } else {
        m_taskLoadingError = result.errorMessage();
        setRequestId(result.requestId.value_or(QString()));
    }
    m_tasksListLoading = false;
}

void TasksState::appendNewTask(TaskPtr task) {
    if (!qualifies(task))
        return;
    QList<TaskPtr> tasks = m_actualTasks;
    tasks.append(std::move(task));
    sortByDeadline(tasks);
    m_actualTasks = std::move(tasks);
}

void TasksState::updateCurrentTask(TaskPtr task) {
    if (!task)
        return;
    removeFromActual(task);
    appendNewTask(std::move(task));
}

QCoro::Task<TaskPtr> TasksState::loadTask(std::int64_t taskId) {
    auto loading = m_c.repository->loadTask(taskId);
    const LoadResult<TaskPtr> result = co_await std::move(loading);
    if (result.isSuccess())
        co_return result.data.value_or(nullptr);
    if (result.noConnection) {
        postNoConnection(this, [this, taskId] { return setSelectedTaskById(taskId); }, "TasksState::setSelectedTaskById");
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
    co_return TaskPtr();
}

QCoro::Task<TaskPtr> TasksState::getTaskById(std::int64_t taskId) {
    const auto guard = beginAction(m_lifetime);
    TaskPtr task = findActual(taskId);
    if (!task) {
        auto loading = loadTask(taskId);
        task = co_await std::move(loading);
        if (!guard.alive())
            co_return TaskPtr();
    }
    if (task)
        appendNewTask(task);
    co_return task;
}

QCoro::Task<void> TasksState::setSelectedTaskById(std::int64_t taskId) {
    const auto guard = beginAction(m_lifetime);
    setLoading(true);
    TaskPtr task = findActual(taskId);
    if (!task && m_c.filtered) {
        if (FilteredTasksState* filtered = m_c.filtered()) {
            for (const TaskPtr& candidate : filtered->filteredTasks()) {
                if (candidate->id == taskId) {
                    task = candidate;
                    break;
                }
            }
        }
    }
    if (!task) {
        auto loading = loadTask(taskId);
        task = co_await std::move(loading);
        if (!guard.alive())
            co_return;
    }
    m_selectedTask = task;
    if (task)
        appendNewTask(task);
    setLoading(false);
}

QCoro::Task<void> TasksState::changeTaskStatus(TaskPtr task, TaskStatus newStatus, std::optional<QString> comment) {
    if (!task || !task->id)
        co_return;
    const auto guard = beginAction(m_lifetime);
    clearError();
    m_isEditing = true;
    LoadResult<TaskPtr> result;
    if (newStatus == TaskStatus::done) {
        auto executing = m_c.repository->executeTask(*task->id, comment);
        result = co_await std::move(executing);
    } else if (newStatus == TaskStatus::inProgress) {
        auto returning = m_c.repository->returnTaskToWork(*task->id);
        result = co_await std::move(returning);
    } else {
        m_isEditing = false;
        co_return;
    }
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        task->setStatus(newStatus);
        // A success without a task says nothing of the reports: the ones the task has stay.
        if (const TaskPtr replied = result.data.value_or(nullptr))
            task->setDecisions(replied->decisions());
        removeFromActual(task);
        spawn(this, loadActualTasks(), "TasksState::loadActualTasks");
    } else if (result.noConnection) {
        postNoConnection(this, [this, task, newStatus, comment] { return changeTaskStatus(task, newStatus, comment); }, "TasksState::changeTaskStatus");
    } else {
        postShownFailure(result);
    }
    m_isEditing = false;
}

QCoro::Task<void> TasksState::changeAssignedUser(TaskPtr task, ZanthUser user) {
    // Nobody to hand it to, or nothing saved to hand over: no request that can only be refused.
    if (!task || !task->id || !user.upn || user.upn->isEmpty()) {
        BaseLoadResult refused;
        refused.error = QStringLiteral("Не удалось делегировать задачу");
        postSilentFailure(refused);
        co_return;
    }
    const auto guard = beginAction(m_lifetime);
    auto delegating = m_c.repository->delegateToUser(*task->id, *user.upn);
    const LoadResult<bool> result = co_await std::move(delegating);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        removeFromActual(task);
        if (FilteredTasksState* filtered = m_c.filtered ? m_c.filtered() : nullptr)
            filtered->deleteTask(task);
    } else if (result.noConnection) {
        postNoConnection(this, [this, task, user] { return changeAssignedUser(task, user); }, "TasksState::changeAssignedUser");
    } else {
        postShownFailure(result);
    }
}

QCoro::Task<void> TasksState::remove(TaskPtr task) {
    if (!task || !task->id)
        co_return;
    const auto guard = beginAction(m_lifetime);
    QList<TaskPtr> tasks = m_actualTasks;
    const qsizetype actualIndex = tasks.indexOf(task);
    if (actualIndex >= 0) {
        tasks.removeAt(actualIndex);
        m_actualTasks = tasks;
    }
    FilteredTasksState* filtered = m_c.filtered ? m_c.filtered() : nullptr;
    // The filtered list may hold its own reading of the task: that one goes back.
    TaskPtr filteredOwn;
    if (filtered) {
        for (const TaskPtr& candidate : filtered->filteredTasks()) {
            if (candidate == task || candidate->id == task->id)
                filteredOwn = candidate;
        }
    }
    const int filteredIndex = filtered ? filtered->deleteTask(task) : -1;
    auto deleting = m_c.repository->deleteTask(*task->id);
    const LoadResult<bool> result = co_await std::move(deleting);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        if (SettingFiltersState* settingFilters = m_c.settingFilters ? m_c.settingFilters() : nullptr) {
            auto counting = settingFilters->loadCountsGeneralFilters();
            co_await std::move(counting);
        }
        co_return;
    }
    if (actualIndex >= 0) {
        QList<TaskPtr> restored = m_actualTasks;
        restored.insert(std::min(actualIndex, restored.size()), task);
        m_actualTasks = std::move(restored);
    }
    filtered = m_c.filtered ? m_c.filtered() : nullptr;
    if (filtered && filteredIndex >= 0)
        filtered->restoreTask(filteredOwn ? filteredOwn : task, filteredIndex);
    if (result.noConnection)
        postNoConnection(this, [this, task] { return remove(task); }, "TasksState::remove");
    else
        postSilentFailure(result);
}

QCoro::Task<void> TasksState::editTaskDeadlineDate(TaskPtr task, QDateTime deadline) {
    if (!task)
        co_return;
    const auto guard = beginAction(m_lifetime);
    m_isEditing = true;
    auto editing = m_c.repository->editTask(task, deadline);
    const LoadResult<bool> result = co_await std::move(editing);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        task->setExecutionPlan(std::make_shared<ZanthDateTimeRange>(std::nullopt, deadline));
    } else if (result.noConnection) {
        postNoConnection(this, [this, task, deadline] { return editTaskDeadlineDate(task, deadline); }, "TasksState::editTaskDeadlineDate");
    } else {
        postShownFailure(result);
    }
    QList<TaskPtr> tasks = m_actualTasks;
    sortByDeadline(tasks);
    m_actualTasks = std::move(tasks);
    m_isEditing = false;
}

QCoro::Task<void> TasksState::incrementDeadlineDate(TaskPtr task) {
    if (!task || !task->deadline())
        return doneAtOnce();
    return editTaskDeadlineDate(task, *task->deadlineDaysOn(1));
}

QCoro::Task<void> TasksState::decrementDeadlineDate(TaskPtr task) {
    if (!task || !task->deadline())
        return doneAtOnce();
    return editTaskDeadlineDate(task, *task->deadlineDaysOn(-1));
}

QCoro::Task<void> TasksState::dispose() {
    m_lifetime.end();
    clearError();
    m_actualTasks = QList<TaskPtr>();
    co_return;
}

} // namespace zanth::tasks
