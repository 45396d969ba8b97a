#pragma once

#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_tasks/models/task.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth {
class Settings;
}

namespace zanth::tasks {

class FilteredTasksState;
class SettingFiltersState;
class TaskRepository;

// The task tracker's app-wide store: the home page's short list of tasks in work (the user's own
// or set by the user), the task of the detail page, and every change of one task. Its own load
// state is the detail page's lookup.
class TasksState : public NetworkState, public Disposable {
    Q_OBJECT
    Q_PROPERTY(bool tasksListLoading READ tasksListLoading NOTIFY tasksListLoadingChanged BINDABLE
                   bindableTasksListLoading)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY isEditingChanged BINDABLE bindableIsEditing)
public:
    struct Collaborators {
        TaskRepository* repository = nullptr;
        Settings* settings = nullptr;
        // Looked up when used; none: the lists they keep are left alone.
        std::function<FilteredTasksState*()> filtered;
        std::function<SettingFiltersState*()> settingFilters;
    };

    explicit TasksState(Collaborators collaborators, QObject* parent = nullptr);

    bool tasksListLoading() const { return m_tasksListLoading; }
    QBindable<bool> bindableTasksListLoading() { return &m_tasksListLoading; }
    QList<TaskPtr> actualTasks() const { return m_actualTasks; }
    QBindable<QList<TaskPtr>> bindableActualTasks() { return &m_actualTasks; }
    TaskPtr selectedTask() const { return m_selectedTask; }
    QBindable<TaskPtr> bindableSelectedTask() { return &m_selectedTask; }
    bool isTaskSelected() const { return m_selectedTask.value() != nullptr; }
    // Null: the last load of the tasks in work did not fail.
    QString taskLoadingError() const { return m_taskLoadingError; }
    QBindable<QString> bindableTaskLoadingError() { return &m_taskLoadingError; }
    bool isEditing() const { return m_isEditing; }
    QBindable<bool> bindableIsEditing() { return &m_isEditing; }

    QCoro::Task<void> initialize(bool showPreload = false);
    QCoro::Task<void> loadActualTasks();
    QCoro::Task<TaskPtr> getTaskById(std::int64_t taskId);
    QCoro::Task<void> setSelectedTaskById(std::int64_t taskId);
    QCoro::Task<void> changeTaskStatus(TaskPtr task, TaskStatus newStatus = TaskStatus::done,
                                       std::optional<QString> comment = std::nullopt);
    QCoro::Task<void> changeAssignedUser(TaskPtr task, ZanthUser user);
    QCoro::Task<void> remove(TaskPtr task);
    QCoro::Task<void> editTaskDeadlineDate(TaskPtr task, QDateTime deadline);
    // One calendar day on, or back, at the same local time.
    QCoro::Task<void> incrementDeadlineDate(TaskPtr task);
    QCoro::Task<void> decrementDeadlineDate(TaskPtr task);
    QCoro::Task<void> dispose() override;

    // Adds a task that qualifies: in work, the user's own or set by the user, not listed yet.
    void appendNewTask(TaskPtr task);
    void updateCurrentTask(TaskPtr task);

    // Ascending by deadline; a task without one counts as due at the moment of the sort.
    static void sortByDeadline(QList<TaskPtr>& tasks);

Q_SIGNALS:
    void tasksListLoadingChanged();
    void actualTasksChanged();
    void selectedTaskChanged();
    void taskLoadingErrorChanged();
    void isEditingChanged();

private:
    bool qualifies(const TaskPtr& task) const;
    void removeFromActual(const TaskPtr& task);
    TaskPtr findActual(std::int64_t id) const;
    // The service's reading of one task; none on a failure, which it reports.
    QCoro::Task<TaskPtr> loadTask(std::int64_t taskId);

    Collaborators m_c;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(TasksState, bool, m_tasksListLoading, false,
                                         &TasksState::tasksListLoadingChanged)
    Q_OBJECT_BINDABLE_PROPERTY(TasksState, QList<TaskPtr>, m_actualTasks, &TasksState::actualTasksChanged)
    Q_OBJECT_BINDABLE_PROPERTY(TasksState, TaskPtr, m_selectedTask, &TasksState::selectedTaskChanged)
    Q_OBJECT_BINDABLE_PROPERTY(TasksState, QString, m_taskLoadingError, &TasksState::taskLoadingErrorChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(TasksState, bool, m_isEditing, false, &TasksState::isEditingChanged)
};

} // namespace zanth::tasks
