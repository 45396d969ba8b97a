/*
 * Turns a model or an id into navigation or a dialog on behalf of the pages that hold the context.
 * Without a router the open calls skip navigation, and when modals is unset or gives null the
 * dialogs are skipped. openTaskExecution chooses between the campaign route and the task route,
 * and hands quiz drafts back to openTask.
 */
#include "motivation_pages_context.h"

#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_motivation/router/motivation_navigation.h"
#include "zanth_motivation/ui/motivation_dialogs.h"

#include <QPointer>

namespace zanth::motivation {

void MotivationPagesContext::openCampaign(const MotivationCampaign& campaign) const {
    if (router)
        goToMotivationCampaignPage(*router, campaign);
}

void MotivationPagesContext::openProduct(std::int64_t productId) const {
    if (router)
        goToMotivationProductPage(*router, productId);
}

void MotivationPagesContext::openOrder(std::int64_t orderId) const {
    if (router)
        goToMotivationOrderPage(*router, orderId);
}

void MotivationPagesContext::openTask(const MotivationTask& task) const {
    ZanthModals* m = modals ? modals() : nullptr;
    // A quiz draft has no page to go to: it ends here with a dialog, or silently without modals,
    // even when a router is set.
    if (task.isQuizDraft()) {
        if (m)
            spawn(m, MotivationDialogs::taskInDevelopment(*kit, *m), "the task in development");
        return;
    }
    if (router)
        goToMotivationTaskPage(*router, task.id);
}

void MotivationPagesContext::openTaskExecution(const MotivationTaskExecution& report) const {
    if (report.campaign && report.campaign->type == MotivationCampaignType::competition) {
        if (router)
            goToMotivationCampaignPage(*router, *report.campaign, report);
    } else if (report.task) {
        // The task page shows the report and offers to go on with an unfinished one.
        if (report.task->isQuizDraft()) {
            // Goes through openTask for its draft dialog; the report itself is dropped on this
            // path. A report with neither a competition nor a task does nothing.
            openTask(*report.task);
        } else if (router) {
            goToMotivationTaskPage(*router, report.task->id, report);
        }
    }
}

void MotivationPagesContext::showFailure(QWidget* page, const QString& error, const QString& requestId) const {
    ZanthModals* m = modals ? modals() : nullptr;
    if (!m)
        return;
    spawn(page, MotivationDialogs::failure(*m, error, requestId), "the motivation failure dialog");
}

} // namespace zanth::motivation
