#pragma once

#include "zanth_motivation/pages/motivation_pages_context.h"
#include "zanth_motivation/router/motivation_navigation.h"

#include <QWidget>

namespace zanth::motivation {

QWidget* makeInfoPage(const MotivationPagesContext& context, QWidget* parent = nullptr);
QWidget* makeCampaignInfoPage(const MotivationPagesContext& context, const MotivationCampaign& campaign,
                              QWidget* parent = nullptr);
QWidget* makeCampaignPage(const MotivationPagesContext& context, std::int64_t campaignId,
                          const std::optional<MotivationCampaignRouteExtra>& extra, QWidget* parent = nullptr);
QWidget* makeProductPage(const MotivationPagesContext& context, std::int64_t productId, QWidget* parent = nullptr);
QWidget* makeOrdersPage(const MotivationPagesContext& context, QWidget* parent = nullptr);
// "Мои задания": the user's reports that name their task, under the status chips.
QWidget* makeTaskExecutionsPage(const MotivationPagesContext& context, QWidget* parent = nullptr);
// One task; opened from a report it shows the report too.
QWidget* makeTaskPage(const MotivationPagesContext& context, std::int64_t taskId,
                      const std::optional<MotivationTaskExecution>& taskExecution, QWidget* parent = nullptr);
// A competition: its campaign, its one task with the prizes, and the report's button.
QWidget* makeCompetitionPage(const MotivationPagesContext& context, std::int64_t campaignId,
                             const std::optional<MotivationCampaignRouteExtra>& extra, QWidget* parent = nullptr);
// All tasks of a campaign's category, page by page.
QWidget* makeTaskListPage(const MotivationPagesContext& context, std::int64_t campaignId, const QString& category,
                          QWidget* parent = nullptr);
QWidget* makeOrderPage(const MotivationPagesContext& context, std::int64_t orderId, QWidget* parent = nullptr);
QWidget* makeWalletPage(const MotivationPagesContext& context, QWidget* parent = nullptr);

} // namespace zanth::motivation
