#pragma once

#include "zanth_claims/comments/ui/zanth_steppers_claim_comment.h"
#include "zanth_claims/models/claim.h"
#include "zanth_claims/pages/claims_pages_context.h"

#include <QList>
#include <QWidget>

namespace zanth {
class ZanthTheme;
}

namespace zanth::claims {

class ClaimCommentsLocalState;

// What the sections read: the kit, the store of types and subtypes and the navigation.
struct ClaimDetailBlocks {
    const ClaimsPagesContext* context = nullptr;
    QString type; // the list's tab, handed to the comment page
};

// The blocks of one kind's section, top to bottom.
QList<QWidget*> supplySection(const ClaimDetailBlocks& blocks, const Claim& claim);
QList<QWidget*> request8888Section(const ClaimDetailBlocks& blocks, const Request8888Claim& claim,
                                   ClaimCommentsLocalState& comments);
QList<QWidget*> matAidSection(const ClaimDetailBlocks& blocks, const MatAidClaim& claim);
QList<QWidget*> workAndSalarySection(const ClaimDetailBlocks& blocks, const WorkAndSalaryClaim& claim);

// The title of the supply section's comment row, without its colon.
QString claimCommentRowLabel(ClaimType type);
// The thread's steps for the comments in the theme; the last own one, unsent, opens for editing.
QList<ZanthSteppersClaimCommentItem> claimCommentSteps(const ZanthTheme& theme, const QList<ClaimComment>& comments,
                                                       std::function<void(const ClaimComment&)> edit,
                                                       const QString& storageBase);
// The colour of an own comment's status.
QColor claimCommentStatusColour(ClaimCommentStatus status);

} // namespace zanth::claims
