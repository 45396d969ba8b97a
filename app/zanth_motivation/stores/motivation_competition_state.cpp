/*
 * Loads a competition's campaign and tasks, then starts the task store on the first task.
 * initialize spawns refresh, which empties the tasks, requests them together with a missing
 * campaign and lowers the loading flag once both are through. The task store is reached through a
 * callback that may give null, so it is asked for at the moment of use and no pointer to it is
 * kept. The loaders report their own failures and return normally, which lets the steps after them
 * go on.
 */
#include "motivation_competition_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_motivation/services/motivation_repository.h"
#include "zanth_motivation/stores/motivation_task_state.h"

namespace zanth::motivation {

MotivationCompetitionState::MotivationCompetitionState(MotivationServices services, std::int64_t campaignId,
                                                       std::optional<MotivationCampaign> campaign,
                                                       std::optional<MotivationTaskExecution> taskExecution,
                                                       std::function<MotivationTaskState*()> taskState, QObject* parent)
    : NetworkState(parent), m_services(std::move(services)), m_campaignId(campaignId),
      m_taskExecution(std::move(taskExecution)), m_taskState(std::move(taskState)) {
    m_campaign = std::move(campaign);
}

// False without a callback or when it gives null. The store is asked anew on a call, so the answer
// follows whatever task it holds at that moment.
bool MotivationCompetitionState::isReadyToComplete() const {
    MotivationTaskState* task = m_taskState ? m_taskState() : nullptr;
    return task && task->isReadyToComplete();
}

bool MotivationCompetitionState::isShowCanEditButton() const {
    MotivationTaskState* task = m_taskState ? m_taskState() : nullptr;
    return task && task->isShowCanEditButton();
}

void MotivationCompetitionState::initialize() {
    spawn(this, refresh(), "MotivationCompetitionState::refresh");
}

QCoro::Task<void> MotivationCompetitionState::refresh() {
    const auto guard = m_lifetime.guard();
    {
        const PropertyBatch batch;
        // fetchTasks appends to this list, so without the emptying a refresh would list the same
        // task twice.
        m_tasks = QList<MotivationTask>();
        clearError();
        setLoading(true);
    }
    // Both on their way at once; the campaign only when the page had none.
    std::optional<QCoro::Task<void>> loading;
    if (!m_campaign.value())
        loading.emplace(loadCampaignById(m_campaignId));
    // A QCoro task starts running when it is created, so the request for the tasks is already out
    // before the campaign is awaited below.
    auto fetching = fetchTasksAndInitTaskState();
    if (loading) {
        QCoro::Task<void> campaign = std::move(*loading);
        co_await std::move(campaign);
    }
    co_await std::move(fetching);
    if (guard.alive())
        setLoading(false);
}

// The order matters: initTaskState takes the first entry of m_tasks, which is there only after
// fetchTasks has stored it.
QCoro::Task<void> MotivationCompetitionState::fetchTasksAndInitTaskState() {
    const auto guard = m_lifetime.guard();
    auto tasks = fetchTasks(m_campaignId);
    co_await std::move(tasks);
    if (!guard.alive())
        co_return;
    auto starting = initTaskState();
    co_await std::move(starting);
}

QCoro::Task<void> MotivationCompetitionState::loadCampaignById(std::int64_t id) {
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    // Stays the result when there is no repository, so a missing service takes the same error path
    // as a failed request.
    LoadResult<MotivationCampaign> result = LoadResult<MotivationCampaign>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchCampaignById(id);
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    // A success that carries no campaign is not accepted and goes on to the failure branches.
    if (result.isSuccess() && result.data) {
        m_campaign = *result.data;
        co_return;
    }
    if (result.noConnection) {
        // Without a connection the failure goes to the event bus with a retry, and no error text
        // is set here. The lambda holds id by value, because it may run long after this call has
        // returned.
        EventBus::instance().post(NoInternetConnectionException::make(
            retryOf(this, [id](MotivationCompetitionState& s) { return s.loadCampaignById(id); },
                    "MotivationCompetitionState::loadCampaignById")));
        co_return;
    }
    const PropertyBatch batch;
    setError(result.errorMessage());
    setRequestId(result.requestId.value_or(QString()));
}

QCoro::Task<void> MotivationCompetitionState::fetchTasks(std::int64_t id) {
    const auto guard = m_lifetime.guard();
    MotivationRepository* repository = m_services.repo();
    ListLoadResult<MotivationTask> result = ListLoadResult<MotivationTask>::failure(noServiceText());
    if (repository) {
        auto fetching = repository->fetchCampaignTasks(id, 0, std::nullopt, 1);
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        QList<MotivationTask> tasks = m_tasks.value();
        tasks.append(result.items.value_or(QList<MotivationTask>()));
        m_tasks = tasks;
        co_return;
    }
    if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(
            retryOf(this, [id](MotivationCompetitionState& s) { return s.fetchTasks(id); },
                    "MotivationCompetitionState::fetchTasks")));
        co_return;
    }
    const PropertyBatch batch;
    setError(result.errorMessage());
    setRequestId(result.requestId.value_or(QString()));
}

QCoro::Task<void> MotivationCompetitionState::initTaskState() {
    MotivationTaskState* task = m_taskState ? m_taskState() : nullptr;
    if (!task)
        co_return;
    // Called even when no task was loaded, so the store does not stay on the task of another page.
    // first() below needs a non-empty list, hence the check between the two.
    task->reset();
    const QList<MotivationTask> tasks = m_tasks.value();
    if (tasks.isEmpty())
        co_return;
    auto starting = task->initialize(tasks.first().id, m_taskExecution);
    co_await std::move(starting);
}

// The campaign and the tasks keep their values. A later refresh empties the tasks itself and asks
// for the campaign only if it is still missing.
void MotivationCompetitionState::dispose() {
    m_lifetime.restart();
    const PropertyBatch batch;
    setLoading(false);
    clearError();
}

} // namespace zanth::motivation
