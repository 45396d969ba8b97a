/*
 * Holds the project list and replaces it whole on each successful load. initialize() and refresh()
 * only start loadAllProjects() and return, so readers follow the bindable list and loading flag
 * instead of waiting for these calls.
 */
#include "zanth_tasks/stores/task_projects_state.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_tasks/repository/task_repository.h"
#include "zanth_tasks/stores/task_failures.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth::tasks {

TaskProjectsState::TaskProjectsState(TaskRepository& repository, QObject* parent)
    : QObject(parent), m_repository(repository) {
    reserveBindingStorage(this, m_allProject, m_isLoading);
}

std::optional<TaskProject> TaskProjectsState::firstTaskProject() const {
    const QList<TaskProject> projects = m_allProject;
    if (projects.isEmpty())
        return std::nullopt;
    return projects.first();
}

QCoro::Task<void> TaskProjectsState::initialize() {
    // Set before the load has finished: it says that loading was started, not that projects are
    // there.
    m_initialized = true;
    spawn(this, loadAllProjects(), "TaskProjectsState::loadAllProjects");
    co_return;
}

QCoro::Task<void> TaskProjectsState::loadAllProjects(bool background) {
    const auto guard = beginAction(m_lifetime);
    if (!background)
        m_isLoading = true;
    auto loading = m_repository.getProjects();
    const ListLoadResult<TaskProject> result = co_await std::move(loading);
    // dispose() may have run during the wait; a late answer must not refill the list it emptied.
    if (!guard.alive())
        co_return;
    if (result.isSuccess())
        m_allProject = result.items.value_or(QList<TaskProject>());
    else
        reportLoadFailure(this, result, [this] { return loadAllProjects(); }, "TaskProjectsState::loadAllProjects");
    if (!background)
        m_isLoading = false;
}

QCoro::Task<void> TaskProjectsState::refresh(bool background) {
    if (!background)
        m_allProject = QList<TaskProject>();
    spawn(this, loadAllProjects(background), "TaskProjectsState::loadAllProjects");
    co_return;
}

QCoro::Task<void> TaskProjectsState::dispose() {
    // Ended before the list is cleared, so a load still under way stops at its guard.
    m_lifetime.end();
    m_initialized = false;
    m_allProject = QList<TaskProject>();
    co_return;
}

} // namespace zanth::tasks
