#include "zanth_material_aid/material_aid_module.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_material_aid/repository/cms_material_aid_repository.h"

namespace zanth::material_aid {

namespace {

void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<CmsMaterialAidRepository>([&registry] {
        return std::make_shared<CmsMaterialAidRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                          registry.get<UserActionsRepository>());
    });
}

} // namespace

std::vector<RegistryRow> MaterialAidModule::rows(const ModuleContext&) const {
    return {{"CmsMaterialAidRepository", registerRepository}};
}

} // namespace zanth::material_aid
