/*
 * Finds the filter that a result page was opened for, loads the matching tasks and derives a
 * day-grouped list from them. initialize settles on a filter and spawns loadResult, which asks the
 * repository and writes the flat task list; a binding then regroups that list. deleteTask and
 * restoreTask edit the same flat list locally, without calling the repository. dispose ends the
 * lifetime that the waiting coroutines check before they write.
 */
#include "zanth_tasks/stores/filtered_tasks_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_tasks/repository/task_repository.h"
#include "zanth_tasks/stores/task_failures.h"
#include "zanth_tasks/stores/setting_filters_state.h"
#include "zanth_tasks/stores/task_smart_filters_state.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QTimeZone>

namespace zanth::tasks {

FilteredTasksState::FilteredTasksState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)) {
    reserveBindingStorage(this, m_filteredTasks, m_currentTaskFilter);
    // Reading m_filteredTasks inside the binding makes it a dependency, so a new flat list
    // regroups the items by itself. Assigning m_items directly would remove the binding and freeze
    // the grouping.
    m_items.setBinding([this] { return groupByDay(m_filteredTasks.value()); });
}

// Keeps the order it is given and starts a heading where the day differs from the task before.
// Tasks created on 5, 5 and 4 May give heading, task, task, heading, task. The input is not sorted
// here, so a day that comes back after another one gets a second heading.
QList<model::TaskListItem> FilteredTasksState::groupByDay(const QList<TaskPtr>& tasks) {
    QList<model::TaskListItem> items;
    // The upper bound: a heading for every task.
    items.reserve(tasks.size() * 2);
    // Read once, so that all tasks without a creation date land on the same day even if midnight
    // passes during the loop.
    const QDate today = clock::now().toLocalTime().date();
    // Read tasks hold their dates in the system zone already; converting each again to local time
    // would ask the C library once a task.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const auto localDay = [&zone](const QDateTime& at) {
        // Other time specs must be converted before the date is taken: 22:30 UTC on 4 May is
        // already 5 May in a zone three hours ahead.
        if (at.timeSpec() == Qt::LocalTime || (at.timeSpec() == Qt::TimeZone && at.timeZone() == zone))
            return at.date();
        return at.toLocalTime().date();
    };
    std::optional<QDate> previous;
    int days = 0;
    for (const TaskPtr& task : tasks) {
        const QDate day = task->createdAt ? localDay(*task->createdAt) : today;
        if (!previous || *previous != day) {
            items.append(model::TaskListItem::ofDay(QDateTime(day, QTime(0, 0), Qt::LocalTime)));
            ++days;
            previous = day;
        }
        items.append(model::TaskListItem::ofTask(task));
    }
    // A list created today alone needs no heading.
    if (days == 1 && previous == today)
        items.removeIf([](const model::TaskListItem& item) { return item.isDay(); });
    return items;
}

// A given filter wins over the name, and the name over the id; a name that matches no standard
// filter falls through to the id. Completion means that the filter is settled, not that the tasks
// have arrived, because the load is spawned. Paths that start no load must lower the loading flag
// themselves.
QCoro::Task<void> FilteredTasksState::initialize(std::optional<QString> name, std::optional<QString> id,
                                                TaskFilterPtr filter) {
    const auto guard = beginAction(m_lifetime);
    setLoading(true);
    if (filter) {
        m_currentTaskFilter = filter;
        spawn(this, loadResult(filter), "FilteredTasksState::loadResult");
        co_return;
    }
    if (name) {
        if (SettingFiltersState* standard = m_c.settingFilters ? m_c.settingFilters() : nullptr) {
            for (const TaskSettingDataPtr& entry : standard->allList()) {
                const TaskFilterPtr candidate = entry->taskFilterCount()->filter();
                if (candidate && candidate->uriParam() == name) {
                    m_currentTaskFilter = candidate;
                    spawn(this, loadResult(candidate), "FilteredTasksState::loadResult");
                    co_return;
                }
            }
        }
    }
    TaskSmartFiltersState* smart = m_c.smartFilters ? m_c.smartFilters() : nullptr;
    if (!id || !smart) {
        setLoading(false);
        co_return;
    }
    auto finding = smart->getFilterById(*id);
    const TaskFilterPtr found = co_await std::move(finding);
    // The store may have been disposed during the wait; writing now would refill what dispose
    // cleared.
    if (!guard.alive())
        co_return;
    if (!found) {
        setLoading(false);
        co_return;
    }
    m_currentTaskFilter = found;
    spawn(this, loadResult(found), "FilteredTasksState::loadResult");
}

QCoro::Task<void> FilteredTasksState::loadResult(TaskFilterPtr filter) {
    if (!filter)
        co_return;
    const auto guard = beginAction(m_lifetime);
    // Each load takes the next number and compares it after its wait. If load 2 starts while load
    // 1 is waiting, m_loadNumber is 2, so the reply to load 1 sees 1 != 2 and is dropped.
    const quint64 number = ++m_loadNumber;
    begin();
    ListLoadResult<TaskPtr> result;
    // A filter with an id is searched by that id alone; one without is passed to the repository
    // whole.
    if (const auto smartId = filter->id()) {
        auto searching = m_c.repository->searchBySmartFilter(*smartId);
        result = co_await std::move(searching);
    } else {
        auto searching = m_c.repository->searchTasks(filter);
        result = co_await std::move(searching);
    }
    // A later load owns the list, its title and its loading flag.
    if (!guard.alive() || number != m_loadNumber)
        co_return;
    // A failed load keeps the tasks already listed, while a success without items empties the
    // list.
    if (result.isSuccess())
        m_filteredTasks = result.items.value_or(QList<TaskPtr>());
    PropertyBatch batch;
    if (!result.isSuccess()) {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
    setLoading(false);
    if (result.noConnection)
        postNoConnection(this, [this, filter] { return loadResult(filter); }, "FilteredTasksState::loadResult");
}

// Matches the same object or an equal id; a task without an id can be found only as the same
// object. The returned index is what restoreTask needs to undo the removal.
int FilteredTasksState::deleteTask(const TaskPtr& task) {
    // Edited as a copy and assigned back whole, so the property sees one change and the groups are
    // rebuilt once.
    QList<TaskPtr> tasks = m_filteredTasks;
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (tasks[i] == task || (task->id && tasks[i]->id == task->id)) {
            tasks.removeAt(i);
            m_filteredTasks = std::move(tasks);
            return int(i);
        }
    }
    return -1;
}

// Ignores a negative index, so the -1 of deleteTask can be passed on unchecked. An index past the
// end is clamped: 5 in a list of 3 appends the task.
void FilteredTasksState::restoreTask(TaskPtr task, int index) {
    if (index < 0)
        return;
    QList<TaskPtr> tasks = m_filteredTasks;
    tasks.insert(std::min<qsizetype>(index, tasks.size()), std::move(task));
    m_filteredTasks = std::move(tasks);
}

QCoro::Task<void> FilteredTasksState::dispose() {
    // Ended before the fields are cleared, so that a load still waiting finds its guard dead and
    // leaves the list empty.
    m_lifetime.end();
    PropertyBatch batch;
    m_currentTaskFilter = nullptr;
    m_filteredTasks = QList<TaskPtr>();
    co_return;
}

} // namespace zanth::tasks
