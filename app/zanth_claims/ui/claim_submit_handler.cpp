/*
 * Turns the outcome of sending a claim into a dialog and, on success, a return to the matching
 * list. The claim goes to the store first, noticeFor() then picks the wording and route by type,
 * and the route is popped to only after the dialog has closed.
 */
#include "claim_submit_handler.h"

#include "zanth_claims/stores/claims_state.h"

namespace zanth::claims {

ClaimCreatedNotice ClaimSubmitHandlerMixin::noticeFor(ClaimType type) {
    struct Section {
        QList<ClaimType> kinds;
        const char* route;
        const char* name;
    };
    const Section sections[] = {
        {request8888ClaimTypes(), "request_8888", "8888"},
        {materialAidTypes(), "material_aid", "материальная помощь"},
        {feedbackClaimTypes(), "feedback_page", "обратная связь"},
        {salaryTypes() + workTypes(), "work_and_salary", "справки"},
        {supplyClaimTypes(), "claim_supply_page", "заявки на снабжение"},
    };
    // These defaults stand for a type found in no section: a title without text, and no route, so
    // nothing is popped.
    ClaimCreatedNotice notice{QStringLiteral("Заявка создана"), {}, std::nullopt};
    // The first section holding the type wins, so the order of the table matters if a type is in
    // two lists.
    for (const Section& section : sections) {
        if (!section.kinds.contains(type))
            continue;
        notice.route = QString::fromLatin1(section.route);
        notice.text = QStringLiteral("Отслеживать статус заявки можно в разделе ") + QString::fromUtf8(section.name);
        break;
    }
    if (salaryTypes().contains(type) || workTypes().contains(type))
        notice.title = QStringLiteral("Запрос отправлен");
    return notice;
}

QCoro::Task<void> ClaimSubmitHandlerMixin::handleClaimCreationSubmit(ClaimPtr claim, QString error) const {
    // Copied: the page holding this handler may close while a dialog is up.
    const Context context = m_context;
    // An error outweighs a claim: with both given, the store does not get the claim.
    if (!error.isEmpty()) {
        auto showing = ClaimsDialogs::showCreateClaimFailed(context.dialogs, std::move(error));
        co_await std::move(showing);
        co_return;
    }
    if (!claim)
        co_return;
    // Handed over before the dialog, so the store does not wait for the user to close it.
    if (context.claims)
        context.claims->handleClaim(claim);
    const ClaimCreatedNotice notice = noticeFor(claim->claimType);
    auto showing = ClaimsDialogs::claimSuccessfullyCompleted(context.dialogs, notice.text, notice.title);
    co_await std::move(showing);
    if (notice.route && context.popUntilRoute)
        context.popUntilRoute(*notice.route);
}

} // namespace zanth::claims
