#pragma once

#include "zanth_claims/models/claim_enums.h"

#include <QVariant>

namespace zanth {
class ZanthRouter;
}

namespace zanth::claims {

// The sending page of a reason.
void goToPassBlockSending(ZanthRouter& router, PassBlockingType type);
// The PIN page below the reason's sending page; the callback is its extra object.
void goToPinCheck(ZanthRouter& router, PassBlockingType type, const QVariant& callback);

} // namespace zanth::claims
