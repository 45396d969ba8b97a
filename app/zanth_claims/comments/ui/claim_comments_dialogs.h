#pragma once

#include "zanth_claims/ui/claims_dialogs.h"

#include <QCoroTask>

#include <functional>

namespace zanth::claims {

// The comment flow's dialogs. The two-button ones: "Изменить" keeps the comment, "Создать" empties
// the form (onCreate), the cross and Escape leave (onClose).
class ClaimCommentsDialogs {
public:
    static QCoro::Task<void> virusFileAlert(ClaimsDialogsContext context);
    static QCoro::Task<void> failedToLoadFilesAlert(ClaimsDialogsContext context);
    static QCoro::Task<void> commentsContainsVirusesAlert(ClaimsDialogsContext context, std::function<void()> onCreate,
                                                         std::function<void()> onClose);
    static QCoro::Task<void> commentsDraftAlert(ClaimsDialogsContext context, std::function<void()> onCreate,
                                               std::function<void()> onClose);
    static QString choiceText();
};

} // namespace zanth::claims
