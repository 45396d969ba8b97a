#pragma once

#include "zanth_claims/models/claim_enums.h"

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::claims {

class Claim;
class ClaimsState;

// What the claims area's pages use: the kit, the store and the navigation, filled by the module.
struct ClaimsPagesContext {
    KitContext* kit = nullptr;
    ClaimsState* state = nullptr;
    std::function<void()> goToClaimsWorkspace;
    std::function<void()> goToClaimMaterialAidPage;
    std::function<void()> goToPassBlock;
    std::function<void(ClaimsEntryType)> goToClaimsListPage;
    std::function<void(ClaimsEntryType)> create;
    std::function<void(qint64 id, ClaimsEntryType entry)> openClaim;
};

} // namespace zanth::claims
