#pragma once

#include "zanth_claims/models/claim_receiving_point.h"
#include "zanth_common/models/load_result.h"

#include <QCoroTask>

namespace zanth {
class ApiClient;
class UserErrors;
} // namespace zanth

namespace zanth::claims {

// The reception points that serve a claim type. Keeps no state; never throws.
class ClaimReceptionPointsRepository {
public:
    // Both must outlive the repository and its calls.
    ClaimReceptionPointsRepository(ApiClient& api, const UserErrors& userErrors);

    QString baseUrl() const;
    QCoro::Task<ListLoadResult<ClaimReceivingPoint>> loadPickupPoints(ClaimType claimType);

private:
    ApiClient* m_api;
    const UserErrors* m_userErrors;
};

} // namespace zanth::claims
