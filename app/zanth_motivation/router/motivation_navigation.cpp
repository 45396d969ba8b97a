/*
 * Turns calls with typed arguments into pushes of named routes. Ids and categories travel as text
 * in the path parameters, while whole models travel in the route's extra as a QVariant. Nearly all
 * of it goes through startPush, which starts the push and does not make the caller wait for it.
 * Opening the report form is the exception in order: the store prepares its fields first, and the
 * push follows.
 */
#include "motivation_navigation.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_motivation/stores/motivation_task_state.h"

#include <QPointer>

namespace zanth::motivation {

namespace {

// The caller gets control back without the pushed page's result. The task is moved into the
// spawned lambda, which has to be mutable because awaiting moves it out again.
void startPush(ZanthRouter& router, const QString& name, const QMap<QString, QString>& params = {},
               const QVariant& extra = {}) {
    auto pushing = router.pushNamed(name, params, {}, extra);
    spawn(
        &router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "a motivation page's push");
}

} // namespace

// Text such as "42" gives 42. Empty text, "12x" and a number too large for 64 bits fail to convert
// and give 0, which a caller cannot tell from a written "0".
std::int64_t routeNumber(const QString& text) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok ? value : 0;
}

void goToMotivationInfoPage(ZanthRouter& router) {
    startPush(router, routes::info);
}

void goToMotivationCampaignInfoPage(ZanthRouter& router, const MotivationCampaign& campaign) {
    startPush(router, routes::campaignInfo, {}, QVariant::fromValue(campaign));
}

void goToMotivationCampaignPage(ZanthRouter& router, const MotivationCampaign& campaign,
                                const std::optional<MotivationTaskExecution>& taskExecution) {
    // The campaign's type picks the route; parameters and extra are the same for both.
    const QString name = campaign.type == MotivationCampaignType::competition ? routes::competition : routes::campaign;
    startPush(router, name, {{QStringLiteral("campaignId"), QString::number(campaign.id)}},
              QVariant::fromValue(MotivationCampaignRouteExtra{campaign, taskExecution}));
}

void goToMotivationTaskListPage(ZanthRouter& router, std::int64_t campaignId, const QString& category) {
    startPush(router, routes::taskList,
              {{QStringLiteral("campaignId"), QString::number(campaignId)}, {QStringLiteral("category"), category}});
}

void goToMotivationTaskPage(ZanthRouter& router, std::int64_t taskId,
                            const std::optional<MotivationTaskExecution>& taskExecution) {
    // Without an execution the extra is an invalid QVariant, so the receiver can tell "none" from
    // a default-made execution.
    startPush(router, routes::task, {{QStringLiteral("taskId"), QString::number(taskId)}},
              taskExecution ? QVariant::fromValue(*taskExecution) : QVariant());
}

void goToQuizRoutingPage(ZanthRouter& router, std::int64_t campaignId, const QString& accessId) {
    // This route gets its values as query parameters, the third argument, which startPush leaves
    // empty; hence the push of its own.
    auto pushing = router.pushNamed(QStringLiteral("quiz_routing"), {},
                                    {{QStringLiteral("uuid"), accessId},
                                     {QStringLiteral("avoidCoverPage"), QStringLiteral("true")},
                                     {QStringLiteral("motivationCampaignId"), QString::number(campaignId)}});
    spawn(
        &router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
        "the quiz's push");
}

void goToMotivationTaskCompletePage(ZanthRouter& router, MotivationTaskState& store, bool isNewReport,
                                    bool isCompetition) {
    // The router may be gone by the time the form is ready, so it is held weakly and tested after
    // the wait.
    QPointer<ZanthRouter> alive(&router);
    auto preparing = store.initForm(isCompetition);
    spawn(&store, [alive, isNewReport, preparing = std::move(preparing)]() mutable -> QCoro::Task<void> {
        // The page's builders return no form while the store lacks its fields, so the push has to
        // come after this.
        co_await std::move(preparing);
        if (alive)
            startPush(*alive, routes::taskComplete, {}, QVariant(isNewReport));
    }, "the report form's opening");
}

void goToMotivationRatingPage(ZanthRouter& router, const MotivationCampaign& competition) {
    startPush(router, routes::rating, {}, QVariant::fromValue(MotivationRatingCompetitonFilter{competition}));
}

void goToMotivationProductPage(ZanthRouter& router, std::int64_t productId) {
    startPush(router, routes::product, {{QStringLiteral("productId"), QString::number(productId)}});
}

void goToMotivationOrderPage(ZanthRouter& router, std::int64_t orderId) {
    startPush(router, routes::order, {{QStringLiteral("orderId"), QString::number(orderId)}});
}

void goToMotivationOrdersPage(ZanthRouter& router) {
    startPush(router, routes::orders);
}

void goToMotivationWalletTransactionsPage(ZanthRouter& router) {
    startPush(router, routes::wallet);
}

void goToMotivationTaskExecutionsPage(ZanthRouter& router) {
    startPush(router, routes::taskExecutions);
}

} // namespace zanth::motivation
