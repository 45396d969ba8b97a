#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/stores/claim_creation_local_state.h"

#include <QCoroTask>
#include <QString>

#include <functional>

namespace zanth {
class KitContext;
class ZanthModals;
class ZanthAlertDialog;
} // namespace zanth

namespace zanth::claims {

class ClaimsState;

// Where the dialogs are shown and whom they ask for a type's name.
struct ClaimsDialogsContext {
    KitContext* kit = nullptr;
    ZanthModals* modals = nullptr;
    const ClaimsState* state = nullptr; // none: types are named by their value names
};

// The claims area's modal dialogs. Each completes once its dialog has closed; without modals it
// completes at once and shows nothing.
class ClaimsDialogs {
public:
    static QCoro::Task<void> showCreateClaimFailed(ClaimsDialogsContext context, QString error);
    // The failure dialog's text: the error after "Не удалось создать заявку. ", unless it opens so already.
    static QString createClaimFailedText(const QString& error);
    static QCoro::Task<void> virusFileAlert(ClaimsDialogsContext context);
    static QCoro::Task<void> failedToLoadFilesAlert(ClaimsDialogsContext context);
    static QCoro::Task<void> infectedFileAlert(ClaimsDialogsContext context, std::function<void()> onCancel);
    static QCoro::Task<void> claimDraftAlert(ClaimsDialogsContext context, std::function<void()> onCancel,
                                             QString description = QString());
    static QCoro::Task<void> claimSuccessfullyCompleted(ClaimsDialogsContext context, QString text, QString title);
    static QCoro::Task<void> showReturnToWork(ClaimsDialogsContext context, ClaimPtr claim,
                                              std::function<void()> onConfirm);
    static QCoro::Task<void> showConfirmExecution(ClaimsDialogsContext context, ClaimPtr claim,
                                                  std::function<void()> onConfirm);
    // True only for "Да"; "Нет", the cross and Escape answer false.
    static QCoro::Task<bool> showMAidsBirthConfirm(ClaimsDialogsContext context);
    static QCoro::Task<void> showMAidsBirthConfirmFailed(ClaimsDialogsContext context);
    static QCoro::Task<void> failedToLoadAlert(ClaimsDialogsContext context, QString names,
                                               std::function<void()> onCancel);

    // The composed texts, as the dialogs show them.
    static QString claimTypeName(const ClaimsState* state, ClaimType type);
    static QString failedToLoadFilesText();
    static QString returnToWorkText(const ClaimsState* state, const Claim& claim);
    static QString confirmExecutionText(const ClaimsState* state, const Claim& claim);
    static QString failedToLoadTitle(const QString& names);

    // Takes the keyboard focus from the page, so that no field keeps it under a dialog.
    static void unfocus();
};

} // namespace zanth::claims
