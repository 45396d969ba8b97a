#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_tasks/models/task.h"
#include "zanth_tasks/models/task_filter.h"
#include "zanth_tasks/models/task_list_item.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::tasks {

class SettingFiltersState;
class TaskRepository;
class TaskSmartFiltersState;

// The filter result page's store: which filter it was opened for, the tasks that filter finds,
// and those tasks grouped by their creation day.
class FilteredTasksState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        TaskRepository* repository = nullptr;
        std::function<SettingFiltersState*()> settingFilters;
        std::function<TaskSmartFiltersState*()> smartFilters;
    };

    explicit FilteredTasksState(Collaborators collaborators, QObject* parent = nullptr);

    QList<TaskPtr> filteredTasks() const { return m_filteredTasks; }
    QBindable<QList<TaskPtr>> bindableFilteredTasks() { return &m_filteredTasks; }
    TaskFilterPtr currentTaskFilter() const { return m_currentTaskFilter; }
    QBindable<TaskFilterPtr> bindableCurrentTaskFilter() { return &m_currentTaskFilter; }
    // Follows the tasks; a day heading before each run of one creation day.
    QList<model::TaskListItem> filteredListTaskItem() const { return m_items; }
    QBindable<QList<model::TaskListItem>> bindableFilteredListTaskItem() { return &m_items; }

    // A standard filter by its route name, else a smart filter by its id, unless a filter is given.
    QCoro::Task<void> initialize(std::optional<QString> name, std::optional<QString> id, TaskFilterPtr filter);
    // Only the latest load writes the list: the reply of a superseded one is dropped.
    QCoro::Task<void> loadResult(TaskFilterPtr filter);
    // The index the task had, -1 when it was not listed.
    int deleteTask(const TaskPtr& task);
    void restoreTask(TaskPtr task, int index);
    QCoro::Task<void> dispose();

    static QList<model::TaskListItem> groupByDay(const QList<TaskPtr>& tasks);

Q_SIGNALS:
    void filteredTasksChanged();
    void currentTaskFilterChanged();

private:
    Collaborators m_c;
    Lifetime m_lifetime;
    quint64 m_loadNumber = 0;
    Q_OBJECT_BINDABLE_PROPERTY(FilteredTasksState, QList<TaskPtr>, m_filteredTasks,
                               &FilteredTasksState::filteredTasksChanged)
    Q_OBJECT_BINDABLE_PROPERTY(FilteredTasksState, TaskFilterPtr, m_currentTaskFilter,
                               &FilteredTasksState::currentTaskFilterChanged)
    QProperty<QList<model::TaskListItem>> m_items;
};

} // namespace zanth::tasks
