#pragma once

#include "zanth_claims/models/claim_enums.h"

#include <QString>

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

} // namespace zanth::claims
