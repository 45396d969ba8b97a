/*
 * Keeps one list of smart filters in step with the service. Loads replace the list whole, while
 * create(), edit() and remove() patch it in between: an edit or removal shows before the service
 * answers and is undone on failure, a new filter appears only after success. Each method reads the
 * list afresh after its wait, because another action may have changed it meanwhile. A lost
 * connection offers the whole action again; other failures of a change end up in the error text
 * and request id.
 */
#include "zanth_tasks/stores/task_smart_filters_state.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_tasks/repository/task_repository.h"
#include "zanth_tasks/stores/task_failures.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth::tasks {

namespace {

// An absent id matches nothing, so two filters that both lack an id are not taken for the same
// one.
bool hasId(const TaskFilterCountPtr& entry, const std::optional<QString>& id) {
    return id && entry && entry->filter() && entry->filter()->id() == id;
}

} // namespace

TaskSmartFiltersState::TaskSmartFiltersState(TaskRepository& repository, QObject* parent)
    : NetworkState(parent), m_repository(repository) {
    reserveBindingStorage(this, m_allFilters);
}

TaskFilterPtr TaskSmartFiltersState::find(const QString& id) const {
    for (const TaskFilterCountPtr& entry : m_allFilters.value()) {
        if (hasId(entry, id))
            return entry->filter();
    }
    return nullptr;
}

QCoro::Task<void> TaskSmartFiltersState::initialize() {
    m_initialized = true;
    spawn(this, loadAllFilters(), "TaskSmartFiltersState::loadAllFilters");
    co_return;
}

QCoro::Task<void> TaskSmartFiltersState::loadAllFilters(bool background) {
    const auto guard = beginAction(m_lifetime);
    if (!background)
        setLoading(true);
    auto loading = m_repository.loadSmartFilters();
    const ListLoadResult<TaskFilterCountPtr> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    if (result.isSuccess())
        m_allFilters = result.items.value_or(QList<TaskFilterCountPtr>());
    else
        reportLoadFailure(this, result, [this] { return loadAllFilters(); }, "TaskSmartFiltersState::loadAllFilters");
    if (!background)
        setLoading(false);
}

QCoro::Task<TaskFilterPtr> TaskSmartFiltersState::getFilterById(QString id) {
    // A filter already in the list is returned without asking the service.
    if (TaskFilterPtr found = find(id))
        co_return found;
    const auto guard = beginAction(m_lifetime);
    auto loading = loadAllFilters();
    co_await std::move(loading);
    if (!guard.alive())
        co_return TaskFilterPtr();
    // Null when the load failed or the service has no such filter; the caller has to handle both
    // alike.
    co_return find(id);
}

QCoro::Task<void> TaskSmartFiltersState::create(TaskFilterPtr smartFilter) {
    const auto guard = beginAction(m_lifetime);
    clearError();
    auto creating = m_repository.createSmartFilter(smartFilter);
    const LoadResult<TaskFilterCountPtr> result = co_await std::move(creating);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        QList<TaskFilterCountPtr> filters = m_allFilters;
        // Shows the new filter with a count of 0 until the reload below brings the service's own
        // entry and count.
        filters.append(std::make_shared<TaskFilterCount>(smartFilter, 0));
        m_allFilters = std::move(filters);
        // Sent before the reload, so listeners need not wait for it and are told even if it fails.
        Q_EMIT saved(smartFilter);
        auto loading = loadAllFilters();
        co_await std::move(loading);
    } else if (result.noConnection) {
        postNoConnection(this, [this, smartFilter] { return create(smartFilter); }, "TaskSmartFiltersState::create");
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
}

QCoro::Task<void> TaskSmartFiltersState::edit(TaskFilterPtr smartFilter) {
    const auto guard = beginAction(m_lifetime);
    clearError();
    // What a failed edit needs for its undo: the old entry with its count, and its index. Both
    // stay unset when the filter is not in the list, and then nothing is undone.
    TaskFilterCountPtr setAside;
    qsizetype place = -1;
    {
        QList<TaskFilterCountPtr> filters = m_allFilters;
        for (qsizetype i = 0; i < filters.size(); ++i) {
            if (hasId(filters[i], smartFilter->id())) {
                setAside = filters[i];
                place = i;
                // The old count belonged to the old conditions, so the changed filter shows 0
                // until the reload.
                filters[i] = std::make_shared<TaskFilterCount>(smartFilter, 0);
                m_allFilters = std::move(filters);
                break;
            }
        }
    }
    auto editing = m_repository.editSmartFilter(smartFilter);
    const LoadResult<bool> result = co_await std::move(editing);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        Q_EMIT saved(smartFilter);
        auto loading = loadAllFilters();
        co_await std::move(loading);
        co_return;
    }
    if (setAside) {
        QList<TaskFilterCountPtr> filters = m_allFilters;
        for (qsizetype i = 0; i < filters.size(); ++i) {
            // Compared by pointer, not by id, to find the very entry this edit put in. If a reload
            // has replaced the list meanwhile, its entries hold other objects and none matches.
            if (filters[i]->filter() == smartFilter) {
                filters[i] = setAside;
                // Marks the undo as done, so the insertion below is skipped.
                place = -1;
                break;
            }
        }
        if (place >= 0)
            filters.insert(std::min(place, filters.size()), setAside);
        m_allFilters = std::move(filters);
    }
    if (result.noConnection) {
        postNoConnection(this, [this, smartFilter] { return edit(smartFilter); }, "TaskSmartFiltersState::edit");
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
}

QCoro::Task<void> TaskSmartFiltersState::remove(TaskFilterPtr smartFilter) {
    // The service deletes by id, so a filter without one is left alone, with no error.
    if (!smartFilter || !smartFilter->id())
        co_return;
    const auto guard = beginAction(m_lifetime);
    clearError();
    QList<TaskFilterCountPtr> filters = m_allFilters;
    // Remembered for the undo: a filter that was not listed must not appear in the list because
    // its deletion failed.
    const bool removed = filters.removeIf([&](const TaskFilterCountPtr& e) { return hasId(e, smartFilter->id()); }) > 0;
    if (removed)
        m_allFilters = std::move(filters);
    auto deleting = m_repository.deleteSmartFilter(*smartFilter->id());
    const LoadResult<bool> result = co_await std::move(deleting);
    // Success needs no reload, since the entry is already gone from the list.
    if (!guard.alive() || result.isSuccess())
        co_return;
    if (removed) {
        QList<TaskFilterCountPtr> restored = m_allFilters;
        restored.append(std::make_shared<TaskFilterCount>(smartFilter, 0));
        m_allFilters = std::move(restored);
    }
    if (result.noConnection) {
        postNoConnection(this, [this, smartFilter] { return remove(smartFilter); }, "TaskSmartFiltersState::remove");
    } else {
        setError(result.errorMessage());
        setRequestId(result.requestId.value_or(QString()));
    }
}

QCoro::Task<void> TaskSmartFiltersState::refresh(bool background) {
    // Only a foreground refresh empties the list; a background one leaves the old filters on show
    // until the answer comes.
    if (!background)
        m_allFilters = QList<TaskFilterCountPtr>();
    spawn(this, loadAllFilters(background), "TaskSmartFiltersState::loadAllFilters");
    co_return;
}

QCoro::Task<void> TaskSmartFiltersState::dispose() {
    // Comes first, so that actions still waiting for an answer stop at their guards and leave the
    // cleared list empty.
    m_lifetime.end();
    m_initialized = false;
    m_allFilters = QList<TaskFilterCountPtr>();
    co_return;
}

} // namespace zanth::tasks
