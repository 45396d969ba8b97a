#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/ui/claims_dialogs.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace zanth::claims {

class ClaimsState;

// What a created claim's success dialog says and where it leads, by the claim's kind.
struct ClaimCreatedNotice {
    QString title;
    QString text;                // empty: the dialog has none
    std::optional<QString> route; // none: the form stays after "Хорошо"
};

// What a form shows once its claim was sent: the failure dialog with the service's text, or the
// success dialog and then the list of that kind of claim. The form pages hold one each.
class ClaimSubmitHandlerMixin {
public:
    struct Context {
        ClaimsDialogsContext dialogs;
        ClaimsState* claims = nullptr;
        // Pops until the named route is on top, or the first one.
        std::function<void(QString name)> popUntilRoute;
    };

    explicit ClaimSubmitHandlerMixin(Context context) : m_context(std::move(context)) {}

    static ClaimCreatedNotice noticeFor(ClaimType type);

    // With an error: its dialog. With a claim: the claims store takes it, the success dialog, and
    // once that closed the return to the list. Neither (no connection): nothing.
    QCoro::Task<void> handleClaimCreationSubmit(ClaimPtr claim, QString error) const;

private:
    Context m_context;
};

} // namespace zanth::claims
