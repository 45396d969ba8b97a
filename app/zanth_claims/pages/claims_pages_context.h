#pragma once

#include "zanth_claims/models/claim_enums.h"

#include <QCoroTask>
#include <QString>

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
    // The "Произошла ошибка" dialog with the store's error and the copyable request id; completes when closed.
    std::function<QCoro::Task<void>(QString error, QString requestId)> showError;
};

} // namespace zanth::claims
