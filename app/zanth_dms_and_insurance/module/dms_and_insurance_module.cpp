#include "zanth_dms_and_insurance/dms_and_insurance_module.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_dms_and_insurance/repository/dms_repository.h"

namespace zanth::dms {

namespace {

void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<DmsRepository>(
        [&registry] { return std::make_shared<DmsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>()); });
}

} // namespace

std::vector<RegistryRow> DmsAndInsuranceModule::rows(const ModuleContext&) const {
    return {{"DmsRepository", registerRepository}};
}

} // namespace zanth::dms
