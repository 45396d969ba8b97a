#pragma once

#include "zanth_common/utils/async/lifetime.h"
#include "zanth_motivation/models/campaign_models.h"
#include "zanth_motivation/stores/motivation_services.h"

#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::motivation {

class MotivationCampaignsState;

// All tasks of one category of a campaign, five a page. A task the service sends again is kept
// once; a page that brings nothing new ends the paging until the page is opened again, so a total
// above what the service delivers never asks for the same page for ever.
class MotivationTaskListState : public NetworkState {
public:
    MotivationTaskListState(MotivationServices services, std::int64_t campaignId, QString category,
                            std::function<MotivationCampaignsState*()> campaigns, QObject* parent = nullptr);

    std::int64_t campaignId() const { return m_campaignId; }
    const QString& category() const { return m_category; }
    QList<MotivationTask> tasks() const { return m_tasks; }
    QBindable<QList<MotivationTask>> bindableTasks() { return &m_tasks; }
    std::optional<std::int64_t> total() const { return m_total; }
    // The campaign of the module's list, once it is there: the page's title.
    std::optional<MotivationCampaign> campaign() const;
    bool canLoadMore() const;

    // Starts the module's campaigns when this campaign is not among them, then the first page.
    QCoro::Task<void> initialize();
    QCoro::Task<void> loadCampaignTasksByCategory();
    QString toString() const;

private:
    MotivationServices m_services;
    std::int64_t m_campaignId = 0;
    QString m_category;
    std::function<MotivationCampaignsState*()> m_campaigns;
    Lifetime m_lifetime;
    QProperty<QList<MotivationTask>> m_tasks;
    std::optional<std::int64_t> m_total;
    bool m_exhausted = false;
};

} // namespace zanth::motivation
