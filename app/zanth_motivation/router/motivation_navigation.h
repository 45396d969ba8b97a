/*
 * Declares the module's routes: their names, the types passed along as extras, and the functions
 * that open them. A caller hands over a router and typed values and needs to know neither the
 * names nor how parameters are written. The metatype declarations at the end let the models and
 * extras travel inside a QVariant.
 */
#pragma once

#include "zanth_motivation/models/campaign_models.h"

#include <QMetaType>

namespace zanth {
class ZanthRouter;
} // namespace zanth

namespace zanth::motivation {

// A forward declaration is enough, as the store is passed by reference here.
class MotivationTaskState;

// The extra of the campaign and competition routes.
struct MotivationCampaignRouteExtra {
    MotivationCampaign campaign;
    // Empty when the campaign is opened without a particular report.
    std::optional<MotivationTaskExecution> taskExecution;
};

// The rating route's extra: a competition's rating.
struct MotivationRatingCompetitonFilter {
    MotivationCampaign campaign;
    // Compares the id alone: two filters for campaign 7 are equal even if the title or another
    // field of the campaign differs between them.
    bool operator==(const MotivationRatingCompetitonFilter& other) const { return campaign.id == other.campaign.id; }
};

namespace routes {
// Being inline, each name is one object shared by the files that include this header. The
// functions push by these names, so a name has to match the one its route is registered under.
inline const QString workspace = QStringLiteral("motivation_workspace");
inline const QString info = QStringLiteral("motivation_info_page");
inline const QString campaignInfo = QStringLiteral("motivation_campaign_info_page");
inline const QString campaign = QStringLiteral("motivation_campaign_page");
inline const QString competition = QStringLiteral("motivation_competition_page");
inline const QString rating = QStringLiteral("motivation_rating_page");
inline const QString taskList = QStringLiteral("motivation_task_list_page");
inline const QString task = QStringLiteral("motivation_task_page");
inline const QString taskComplete = QStringLiteral("motivation_task_complete_page");
inline const QString wallet = QStringLiteral("motivation_wallet_transactions_page");
inline const QString taskExecutions = QStringLiteral("motivation_task_executions_page");
inline const QString product = QStringLiteral("motivation_product_page");
inline const QString orders = QStringLiteral("motivation_orders_page");
inline const QString order = QStringLiteral("motivation_order_page");
} // namespace routes

// A path or query number: its decimal text, 0 for anything else.
std::int64_t routeNumber(const QString& text);

// These functions start the push and return at once; a caller cannot learn from them when the page
// has opened or closed.
void goToMotivationInfoPage(ZanthRouter& router);
void goToMotivationCampaignInfoPage(ZanthRouter& router, const MotivationCampaign& campaign);
// A competition opens its own page.
void goToMotivationCampaignPage(ZanthRouter& router, const MotivationCampaign& campaign,
                                const std::optional<MotivationTaskExecution>& taskExecution = std::nullopt);
// The category goes into the route's path parameters as it stands, next to the campaign's id.
void goToMotivationTaskListPage(ZanthRouter& router, std::int64_t campaignId, const QString& category);
void goToMotivationTaskPage(ZanthRouter& router, std::int64_t taskId,
                            const std::optional<MotivationTaskExecution>& taskExecution = std::nullopt);
void goToMotivationRatingPage(ZanthRouter& router, const MotivationCampaign& competition);
void goToMotivationProductPage(ZanthRouter& router, std::int64_t productId);
void goToMotivationOrderPage(ZanthRouter& router, std::int64_t orderId);
void goToMotivationOrdersPage(ZanthRouter& router);
void goToMotivationWalletTransactionsPage(ZanthRouter& router);
void goToMotivationTaskExecutionsPage(ZanthRouter& router);
// The survey of a quiz task, past its cover page.
void goToQuizRoutingPage(ZanthRouter& router, std::int64_t campaignId, const QString& accessId);
// Makes the report form's fields, then opens it: a new report, or the unfinished one found.
void goToMotivationTaskCompletePage(ZanthRouter& router, MotivationTaskState& store, bool isNewReport,
                                    bool isCompetition);

} // namespace zanth::motivation

// The macro has to stand outside every namespace and needs complete types with their full names,
// hence the place at the end of the file.
Q_DECLARE_METATYPE(zanth::motivation::MotivationCampaign)
Q_DECLARE_METATYPE(zanth::motivation::MotivationTaskExecution)
Q_DECLARE_METATYPE(zanth::motivation::MotivationCampaignRouteExtra)
Q_DECLARE_METATYPE(zanth::motivation::MotivationRatingCompetitonFilter)
