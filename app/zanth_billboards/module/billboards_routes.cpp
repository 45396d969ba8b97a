#include "zanth_billboards/module/billboards_wiring.h"

#include "zanth_billboards/services/billboards_repository.h"
#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/router/route_table.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"

namespace zanth::billboards {

std::function<BillboardsRepository*()> repositoryLookup(ServiceRegistry& registry) {
    return [&registry]() -> BillboardsRepository* {
        return registry.isRegistered<BillboardsRepository>() ? &registry.get<BillboardsRepository>() : nullptr;
    };
}

QString signedInUpn(ServiceRegistry& registry) {
    if (!registry.isRegistered<Settings>())
        return QString();
    const auto record = registry.get<Settings>().user();
    if (!record)
        return QString();
    try {
        return ZanthUser::fromJson(*record).upn.value_or(QString());
    } catch (const std::exception&) {
        return QString();
    }
}

void installBillboardRoutes(RouteTable&, ServiceRegistry&) {}

} // namespace zanth::billboards
