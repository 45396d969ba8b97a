#include "zanth_information/information_module.h"

#include "zanth_common/services/logout/logout.h"
#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/user_errors.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_information/repository/cms_instructions_repository.h"
#include "zanth_information/stores/employee_state.h"
#include "zanth_information/stores/instructions_state.h"

namespace zanth::information {

namespace {

InstructionsRepositoryLookup repositoryLookup(ServiceRegistry& registry) {
    return [&registry]() -> CmsInstructionsRepository* {
        return registry.isRegistered<CmsInstructionsRepository>() ? &registry.get<CmsInstructionsRepository>()
                                                                  : nullptr;
    };
}

void registerRepository(ServiceRegistry& registry) {
    registry.registerLazySingleton<CmsInstructionsRepository>([&registry] {
        return std::make_shared<CmsInstructionsRepository>(registry.get<ApiClient>(), registry.get<UserErrors>(),
                                                           registry.get<UserActionsRepository>());
    });
}

void registerInstructions(ServiceRegistry& registry) {
    registry.registerLazySingleton<InstructionsState>(
        [&registry] { return std::make_shared<InstructionsState>(repositoryLookup(registry)); });
}

void registerEmployee(ServiceRegistry& registry) {
    registry.registerLazySingleton<EmployeeState>([&registry] {
        EmployeeState::Collaborators c;
        c.readStored = [&registry] { return registry.get<Settings>().passedSteps(); };
        c.writeStored = [&registry](int count) { registry.get<Settings>().setPassedSteps(count); };
        auto state = std::make_shared<EmployeeState>(registry.get<UserSettingsRepository>(), std::move(c));
        state->initialize();
        return state;
    });
}

} // namespace

std::vector<RegistryRow> InformationModule::rows(const ModuleContext&) const {
    return {
        {"CmsInstructionsRepository", registerRepository},
        {"InstructionsState", registerInstructions},
        {"EmployeeState", registerEmployee},
    };
}

void InformationModule::installRoutes(RouteTable&, ServiceRegistry&) const {}

void InformationModule::addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const {
    steps.disposeStoreEnds.emplace_back(QStringLiteral("InstructionsState"), [&registry]() -> QCoro::Task<void> {
        if (registry.isReady<InstructionsState>())
            registry.get<InstructionsState>().dispose();
        co_return;
    });
    // The next user starts the first steps from none passed, and from the count of their own
    // settings once they are read.
    steps.disposeInitializedStates = [previous = steps.disposeInitializedStates, &registry] {
        if (registry.isReady<EmployeeState>())
            registry.get<EmployeeState>().reset();
        if (previous)
            previous();
    };
}

void InformationModule::addStartUpSteps(StartUpSteps& steps, ServiceRegistry& registry) const {
    steps.otherStates[QStringLiteral("InstructionsState")] = [&registry] {
        return registry.get<InstructionsState>().initialize();
    };
}

} // namespace zanth::information
