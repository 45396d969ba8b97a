#include "claim_reception_points_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"

namespace zanth::claims {

ClaimReceptionPointsRepository::ClaimReceptionPointsRepository(ApiClient& api, const UserErrors& userErrors)
    : m_api(&api), m_userErrors(&userErrors) {}

QString ClaimReceptionPointsRepository::baseUrl() const {
    return m_api->backendUrl() + QStringLiteral("/lumo-requests/api/v1/pickuppoints");
}

QCoro::Task<ListLoadResult<ClaimReceivingPoint>> ClaimReceptionPointsRepository::loadPickupPoints(ClaimType claimType) {
    const QString url = baseUrl() + QStringLiteral("/list/");
    const QueryParameters query{{QStringLiteral("claimType"), claimType2Str(claimType)}};
    ApiClient* api = m_api;
    return loadListResult<ClaimReceivingPoint, ClaimReceivingPointResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить адреса пунктов выдачи справок"),
        [](const boost::json::value* json) {
            if (!json || !json->is_object())
                throw json::ReadError("the reply is not a JSON object");
            return ClaimReceivingPointResponse::fromJson(json->as_object());
        },
        [api, url, query]() { return api->get(url, {}, query); },
        [](const ClaimReceivingPointResponse& r) { return ListLoadResult<ClaimReceivingPoint>::success(r.data); },
        QStringLiteral("Загрузка адресов справок"));
}

} // namespace zanth::claims
