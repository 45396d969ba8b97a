#pragma once

#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_tasks/models/task_project.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QProperty>

#include <optional>

namespace zanth::tasks {

class TaskRepository;

// The user's task projects; the first is a new task's default.
class TaskProjectsState : public QObject, public Initializable, public Disposable {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged BINDABLE bindableIsLoading)
public:
    explicit TaskProjectsState(TaskRepository& repository, QObject* parent = nullptr);

    QList<TaskProject> allProject() const { return m_allProject; }
    QBindable<QList<TaskProject>> bindableAllProject() { return &m_allProject; }
    bool isLoading() const { return m_isLoading; }
    QBindable<bool> bindableIsLoading() { return &m_isLoading; }
    bool isInitialized() const { return m_initialized; }
    std::optional<TaskProject> firstTaskProject() const;

    // Starts the first load without waiting for it.
    QCoro::Task<void> initialize() override;
    QCoro::Task<void> loadAllProjects(bool background = false);
    // A foreground refresh empties the list at once; both start the load without waiting.
    QCoro::Task<void> refresh(bool background);
    QCoro::Task<void> dispose() override;

Q_SIGNALS:
    void allProjectChanged();
    void isLoadingChanged();

private:
    TaskRepository& m_repository;
    Lifetime m_lifetime;
    bool m_initialized = false;
    Q_OBJECT_BINDABLE_PROPERTY(TaskProjectsState, QList<TaskProject>, m_allProject,
                               &TaskProjectsState::allProjectChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(TaskProjectsState, bool, m_isLoading, true,
                                         &TaskProjectsState::isLoadingChanged)
};

} // namespace zanth::tasks
