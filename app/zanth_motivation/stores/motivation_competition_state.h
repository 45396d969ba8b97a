#pragma once

#include "zanth_common/utils/async/lifetime.h"
#include "zanth_motivation/models/campaign_models.h"
#include "zanth_motivation/stores/motivation_services.h"

#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::motivation {

class MotivationCampaignsState;
class MotivationTaskState;

// A competition's page: the campaign (loaded when the page was not handed it) and its one task,
// which the module's task store is then started on, so that the store judges this task and the
// report the page was opened with.
class MotivationCompetitionState : public NetworkState {
public:
    MotivationCompetitionState(MotivationServices services, std::int64_t campaignId,
                               std::optional<MotivationCampaign> campaign,
                               std::optional<MotivationTaskExecution> taskExecution,
                               std::function<MotivationTaskState*()> taskState, QObject* parent = nullptr);

    std::int64_t campaignId() const { return m_campaignId; }
    const std::optional<MotivationTaskExecution>& taskExecution() const { return m_taskExecution; }
    std::optional<MotivationCampaign> campaign() const { return m_campaign; }
    QBindable<std::optional<MotivationCampaign>> bindableCampaign() { return &m_campaign; }
    QList<MotivationTask> tasks() const { return m_tasks; }
    QBindable<QList<MotivationTask>> bindableTasks() { return &m_tasks; }

    // The task store's answers, for this competition's task and report.
    bool isReadyToComplete() const;
    bool isShowCanEditButton() const;

    // Starts refresh without waiting.
    void initialize();
    // The task again and the task store on it; the campaign only when it is missing.
    QCoro::Task<void> refresh();
    void dispose();

private:
    QCoro::Task<void> loadCampaignById(std::int64_t id);
    QCoro::Task<void> fetchTasks(std::int64_t id);
    QCoro::Task<void> initTaskState();
    QCoro::Task<void> fetchTasksAndInitTaskState();

    MotivationServices m_services;
    std::int64_t m_campaignId = 0;
    std::optional<MotivationTaskExecution> m_taskExecution;
    std::function<MotivationTaskState*()> m_taskState;
    Lifetime m_lifetime;
    QProperty<std::optional<MotivationCampaign>> m_campaign;
    QProperty<QList<MotivationTask>> m_tasks;
};

} // namespace zanth::motivation
