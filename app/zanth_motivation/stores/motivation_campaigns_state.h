#pragma once

#include "zanth_common/utils/async/lifetime.h"
#include "zanth_motivation/models/campaign_models.h"
#include "zanth_motivation/stores/motivation_services.h"

#include <QProperty>

namespace zanth::motivation {

// The campaigns of the first tab, page by page, without two of one id.
class MotivationCampaignsState : public NetworkState {
public:
    explicit MotivationCampaignsState(MotivationServices services, QObject* parent = nullptr);

    QList<MotivationCampaign> campaigns() const { return m_campaigns; }
    QBindable<QList<MotivationCampaign>> bindableCampaigns() { return &m_campaigns; }
    std::int64_t totalCampaignsCount() const { return m_total; }
    MotivationCampaignsFilterType selectedFilterType() const { return m_filter; }
    QBindable<MotivationCampaignsFilterType> bindableSelectedFilterType() { return &m_filter; }
    bool isCanLoadMore() const { return m_canLoadMore; }
    QBindable<bool> bindableIsCanLoadMore() { return &m_canLoadMore; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> refresh();
    // The next page; one at a time.
    QCoro::Task<void> loadCampaigns();
    void selectFilterType(MotivationCampaignsFilterType filter);
    // Puts a freshly loaded campaign in place of the listed one of its id.
    void replaceCampaign(const MotivationCampaign& campaign);
    void dispose();

private:
    MotivationServices m_services;
    Lifetime m_lifetime;
    QProperty<QList<MotivationCampaign>> m_campaigns;
    QProperty<std::int64_t> m_total{0};
    QProperty<MotivationCampaignsFilterType> m_filter{MotivationCampaignsFilterType::all};
    // A page that brought nothing new while the total promised more: asked again, it would
    // bring nothing again.
    QProperty<bool> m_pagingEnded{false};
    QProperty<bool> m_canLoadMore;
    bool m_requesting = false;
    quint64 m_generation = 0;
    std::int64_t m_requestedPage = -1;
    MotivationCampaignsFilterType m_requestedFilter = MotivationCampaignsFilterType::all;
};

// One campaign page's campaign and its tasks, three of each category.
class MotivationCampaignState : public NetworkState {
public:
    MotivationCampaignState(MotivationServices services, std::int64_t campaignId,
                            std::optional<MotivationTaskExecution> taskExecution,
                            std::function<MotivationCampaignsState*()> campaigns, std::function<void()> startModule,
                            QObject* parent = nullptr);

    std::int64_t campaignId() const { return m_campaignId; }
    const std::optional<MotivationTaskExecution>& taskExecution() const { return m_taskExecution; }
    std::optional<MotivationCampaign> campaign() const { return m_campaign; }
    QBindable<std::optional<MotivationCampaign>> bindableCampaign() { return &m_campaign; }
    QList<MotivationTask> tasks() const { return m_tasks; }
    QBindable<QList<MotivationTask>> bindableTasks() { return &m_tasks; }
    bool isTasksLoading() const { return m_isTasksLoading; }
    QBindable<bool> bindableIsTasksLoading() { return &m_isTasksLoading; }
    // The distinct categories of the tasks, in the order they first appear.
    QStringList taskCategories() const;

    QCoro::Task<void> initialize();
    QCoro::Task<void> refresh();
    QCoro::Task<void> loadCampaignById(std::int64_t id);
    void clear();
    void dispose();

private:
    QCoro::Task<void> fetchTasks(std::int64_t id);
    QCoro::Task<QStringList> loadTaskStatuses();

    MotivationServices m_services;
    std::int64_t m_campaignId = 0;
    std::optional<MotivationTaskExecution> m_taskExecution;
    std::function<MotivationCampaignsState*()> m_campaigns;
    std::function<void()> m_startModule;
    Lifetime m_lifetime;
    QProperty<std::optional<MotivationCampaign>> m_campaign;
    QProperty<QList<MotivationTask>> m_tasks;
    QProperty<bool> m_isTasksLoading{false};
};

} // namespace zanth::motivation
