#include "zanth_promotional_rates/promotional_rates_module.h"

#include "zanth_common/router/route_table.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_promotional_rates/repository/cms_promotional_rates_repository.h"
#include "zanth_promotional_rates/stores/promotional_rates_state.h"

namespace zanth::promotional_rates {

namespace {

PromotionalRatesRepositoryLookup repositoryLookup(ServiceRegistry& registry) {
    return [&registry]() -> CmsPromotionalRatesRepository* {
        return registry.isRegistered<CmsPromotionalRatesRepository>()
                   ? &registry.get<CmsPromotionalRatesRepository>()
                   : nullptr;
    };
}

void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<CmsPromotionalRatesRepository>([&registry] {
        return std::make_shared<CmsPromotionalRatesRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                               registry.get<UserActionsRepository>());
    });
}

void registerState(ServiceRegistry& registry) {
    registry.registerLazySingleton<PromotionalRatesState>(
        [&registry] { return std::make_shared<PromotionalRatesState>(repositoryLookup(registry)); });
}

} // namespace

std::vector<RegistryRow> PromotionalRatesModule::rows(const ModuleContext&) const {
    return {
        {"CmsPromotionalRatesRepository", registerRepository},
        {"PromotionalRatesState", registerState},
    };
}

void PromotionalRatesModule::installRoutes(RouteTable&, ServiceRegistry&) const {}

} // namespace zanth::promotional_rates
