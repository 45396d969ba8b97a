#pragma once

#include "zanth_claims/comments/stores/claim_comment_state.h"
#include "zanth_claims/pages/claims_pages_context.h"

#include <QWidget>

namespace zanth::claims {

class ClaimCreationPageWrapper;

// After a finished answer: the claim joins the claims store, a failure shows its dialog, a claim
// of a known kind goes back to its detail route with "Ответ отправлен".
QCoro::Task<void> handleClaimCommentCreationSubmit(ClaimsPagesContext context, ClaimPtr claim, QString error);
// The detail route a kind's answer returns to; none for a kind in no list.
std::optional<QString> claimCommentReturnRoute(ClaimType type);

// Writing a new answer to a claim or changing an unsent one: the text and up to three photos.
class ClaimCommentCreationPage : public QWidget {
    Q_OBJECT
public:
    ClaimCommentCreationPage(ClaimsPagesContext context, std::int64_t claimId, CreateClaimCommentsMode mode,
                             std::optional<ClaimComment> comment, QWidget* parent = nullptr);
    ~ClaimCommentCreationPage() override;

    ClaimCommentState& store() const { return *m_store; }
    ClaimCreationPageWrapper* wrapper() const { return m_wrapper; }

private:
    void maybeShowDialog();
    QCoro::Task<void> showDialog();
    QCoro::Task<void> send();

    ClaimsPagesContext m_context;
    ClaimCommentState* m_store = nullptr;
    ClaimCreationPageWrapper* m_wrapper = nullptr;
    bool m_sending = false;
};

} // namespace zanth::claims
