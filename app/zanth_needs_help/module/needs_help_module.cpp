#include "zanth_needs_help/needs_help_module.h"

#include "zanth_common/router/route_table.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_needs_help/repository/needs_help_repository.h"

namespace zanth::needs_help {

namespace {

void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<NeedsHelpRepository>([&registry] {
        return std::make_shared<NeedsHelpRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                     registry.get<UserActionsRepository>());
    });
}

} // namespace

std::vector<RegistryRow> NeedsHelpModule::rows(const ModuleContext&) const {
    return {{"NeedsHelpRepository", registerRepository}};
}

void NeedsHelpModule::installRoutes(RouteTable&, ServiceRegistry&) const {}

} // namespace zanth::needs_help
