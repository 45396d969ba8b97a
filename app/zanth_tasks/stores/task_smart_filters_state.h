#pragma once

#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_tasks/models/task_filter.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

namespace zanth::tasks {

class TaskRepository;

// The user's smart filters kept on the task service, each with its task count. Changes show at
// once and are undone when the service refuses them.
class TaskSmartFiltersState : public NetworkState, public Disposable {
    Q_OBJECT
public:
    explicit TaskSmartFiltersState(TaskRepository& repository, QObject* parent = nullptr);

    QList<TaskFilterCountPtr> allFilters() const { return m_allFilters; }
    QBindable<QList<TaskFilterCountPtr>> bindableAllFilters() { return &m_allFilters; }
    bool isInitialized() const { return m_initialized; }

    // Starts the first load without waiting for it.
    QCoro::Task<void> initialize();
    QCoro::Task<void> loadAllFilters(bool background = false);
    // Loads the list once when the id is not in it.
    QCoro::Task<TaskFilterPtr> getFilterById(QString id);
    QCoro::Task<void> create(TaskFilterPtr smartFilter);
    QCoro::Task<void> edit(TaskFilterPtr smartFilter);
    QCoro::Task<void> remove(TaskFilterPtr smartFilter);
    QCoro::Task<void> refresh(bool background);
    QCoro::Task<void> dispose() override;

Q_SIGNALS:
    void allFiltersChanged();
    // The service took the created or changed filter, also on a retry after a lost connection.
    void saved(zanth::tasks::TaskFilterPtr smartFilter);

private:
    TaskFilterPtr find(const QString& id) const;

    TaskRepository& m_repository;
    Lifetime m_lifetime;
    bool m_initialized = false;
    Q_OBJECT_BINDABLE_PROPERTY(TaskSmartFiltersState, QList<TaskFilterCountPtr>, m_allFilters,
                               &TaskSmartFiltersState::allFiltersChanged)
};

} // namespace zanth::tasks
