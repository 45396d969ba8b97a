#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/models/claim_enums.h"

#include <QMap>
#include <QString>
#include <QVariant>

namespace zanth {
class ZanthRouter;
}

namespace zanth::claims {

// The list route of an entry; none for an entry without a list of its own.
std::optional<QString> claimsListRouteName(ClaimsEntryType entry);

// The entry's list with the all tab; back to the workspace for an entry without a list.
void goToClaimsListPage(ZanthRouter& router, ClaimsEntryType entry);
void goToClaimMaterialAidPage(ZanthRouter& router);
void goToPassBlock(ZanthRouter& router);
void goToClaimDetailPage(ZanthRouter& router, qint64 id, ClaimsEntryType entry);

// {"claim_type": code}; empty for a type without a code.
QMap<QString, QString> claimType2Query(ClaimType type);
// The entry's creation: its entry selection, or the one form it has.
void goToClaimCreation(ZanthRouter& router, ClaimsEntryType entry);
void goToSupplyClaimCreationPage(ZanthRouter& router, ClaimType type);
void goToRequest8888CreationPage(ZanthRouter& router, ClaimType type, ClaimPtr claim = {});
void goToWorkAndSalaryCreationPage(ZanthRouter& router, ClaimType type);
void goToMatAidCreationPage(ZanthRouter& router, ClaimPtr claim = {});
// Below the service desk's detail route of the claim: "create" or "edit" with the comment.
void goToClaimCommentCreationPage(ZanthRouter& router, qint64 claimId, const QString& type,
                                  std::optional<ClaimComment> comment = std::nullopt);
// Below the claim's detail route, keeping its query, with the claim.
void goToClaimReturnToWork(ZanthRouter& router, const ClaimPtr& claim, bool serviceDesk);

} // namespace zanth::claims
