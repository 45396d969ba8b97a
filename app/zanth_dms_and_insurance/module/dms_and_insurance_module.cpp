#include "zanth_dms_and_insurance/dms_and_insurance_module.h"

#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_dms_and_insurance/repository/dms_repository.h"
#include "zanth_dms_and_insurance/stores/dms_state.h"

namespace zanth::dms {

namespace {

void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<DmsRepository>(
        [&registry] { return std::make_shared<DmsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>()); });
}

DmsRepositoryLookup repositoryLookup(ServiceRegistry& registry) {
    return [&registry]() -> DmsRepository* {
        return registry.isRegistered<DmsRepository>() ? &registry.get<DmsRepository>() : nullptr;
    };
}

void registerPolicy(ServiceRegistry& registry) {
    registry.registerLazySingleton<DmsState>([&registry] { return std::make_shared<DmsState>(repositoryLookup(registry)); });
}

} // namespace

std::vector<RegistryRow> DmsAndInsuranceModule::rows(const ModuleContext&) const {
    return {{"DmsRepository", registerRepository}, {"DmsState", registerPolicy}};
}

void DmsAndInsuranceModule::addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const {
    steps.otherStates[QStringLiteral("DmsState")] = [&registry] { return registry.get<DmsState>().initialize(); };
}

void DmsAndInsuranceModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    steps.disposeStoreEnds.emplace_back(QStringLiteral("DmsState"), [&registry]() -> QCoro::Task<void> {
        if (registry.isReady<DmsState>())
            registry.get<DmsState>().dispose();
        co_return;
    });
}

} // namespace zanth::dms
